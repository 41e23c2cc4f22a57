-- The comics before and after some levels: each function queues its pages with their captions.

function comic_wreck_start()
    local page = createComicNonChunked("comic_wreck1.png")
    addText(page, getString("comic_wreck_1"), 70, 44, 630, 106, false)
    addText(page, getString("comic_wreck_2"), 60, 414, 464, 466, false)
    addText(page, getString("comic_wreck_3"), 560, 414, 964, 466, false)
end

function comic_wreck_end()
    local page = createComicNonChunked("comic_wreck2.png")
    addText(page, getString("comic_wreck_4"), 570, 44, 970, 96, false)
    addText(page, getString("comic_wreck_5"), 60, 414, 464, 466, false)
    addText(page, getString("comic_wreck_6"), 560, 414, 964, 466, false)
end

function comic_finale()
    local page = createComicNonChunked("comic_finale1.png")
    addText(page, getString("comic_finale_1"), 130, 624, 894, 696, false)
    addText(page, getString("comic_finale_2"), 270, 52, 754, 104, false)
end

