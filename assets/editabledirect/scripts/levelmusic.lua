-- The songs a level may play, chosen as it starts; the multi-level file names the function.

function levelmusic_default()
    addAllowedSong("redcat")
    addAllowedSong("muito")
    addAllowedSong("fourleaf")
end

function levelmusic_calm()
    addAllowedSong("meditation")
    addAllowedSong("outin")
end

function levelmusic_lively()
    addAllowedSong("redcat")
    addAllowedSong("muito")
    addAllowedSong("outin")
end
