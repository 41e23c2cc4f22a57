-- Level scripts: a sub-level's runs as it starts (its name .. "_levelscript"), as a coroutine
-- that the game resumes once per update.

function waitSubLevelSeconds(seconds)
    while getSubLevelTime() < seconds do
        coroutine.yield()
    end
end

-- The very first level points the way out of the start for a while.
function sink1a_levelscript()
    createTutArrow("guide", "guide")
    waitSubLevelSeconds(12)
    removeTutArrow("guide")
end

function plankton1a_levelscript()
    createTutArrow("guide", "guide")
    waitSubLevelSeconds(8)
    removeTutArrow("guide")
end

-- Moving up into a larger world is worth a word the first time in each long level.
function sink1b_levelscript()
    waitSubLevelSeconds(1)
    showTip("tip_grown")
end

function fisherman1b_levelscript()
    waitSubLevelSeconds(1)
    showTip("tip_grown")
end

function dolphin2b_levelscript()
    waitSubLevelSeconds(1)
    showTip("tip_grown")
end

function plankton1b_levelscript()
    waitSubLevelSeconds(1)
    showTip("tip_grown")
end

