-- Tips shown as a level starts, and the boost tip the game shows to players who never boost.
-- Each tip's title and text are the strings key .. "_title" and key .. "_text". Tips that name
-- the controls have words of their own for two players and for click to swim.

function showTip(key)
    clearTipVars()
    setTipTitle(getString(key .. "_title"))
    setTipText(getString(key .. "_text"))
    activateTipWindow()
end

function tip_sink1part1()
    if getNumPlayers() > 1 then
        showTip("tip_sink1part1_twoplayers")
    elseif getEffectiveControlMethod() == "touch" then
        showTip("tip_sink1part1_clicktoswim")
    else
        showTip("tip_sink1part1")
    end
end

function tip_ducky1()
    if getNumPlayers() > 1 then
        showTip("tip_ducky1_twoplayers")
    elseif getEffectiveControlMethod() == "touch" then
        showTip("tip_ducky1_clicktoswim")
    else
        showTip("tip_ducky1")
    end
end

function tip_lobster1()
    showTip("tip_lobster1")
end

function tip_jump1()
    showTip("tip_jump1")
end

function tip_sink1part2()
    showTip("tip_sink1part2")
end

function tip_paddlers1()
    showTip("tip_paddlers1")
end

function tip_barnacle2()
    showTip("tip_barnacle2")
end

function tip_pier2()
    showTip("tip_pier2")
end

function tip_crab1()
    showTip("tip_crab1")
end

function tip_grass1()
    showTip("tip_grass1")
end

function tip_treasure1()
    showTip("tip_treasure1")
end

function tip_treasure2()
    showTip("tip_treasure2")
end

function tip_garbage1()
    showTip("tip_garbage1")
end

function tip_mines1()
    showTip("tip_mines1")
end

function tip_pac1()
    showTip("tip_pac1")
end

function tip_pac2()
    showTip("tip_pac2")
end

function tip_junk1()
    showTip("tip_junk1")
end

function tip_skullhoop1()
    showTip("tip_skullhoop1")
end

function tip_torpedo1()
    showTip("tip_torpedo1")
end

function tip_plankton1part1()
    showTip("tip_plankton1part1")
end

function boostTip()
    if getNumPlayers() > 1 then
        showTip("tip_boost_twoplayers")
    else
        showTip("tip_boost")
    end
end
