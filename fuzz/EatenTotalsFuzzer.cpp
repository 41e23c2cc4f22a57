/*
 * Puts one input through a read, save, read, save chain on the eaten-totals singleton, comparing
 * the total and the two saved files. The kinds are registered once per process, ahead of the first
 * read, while the totals instance is deleted between the two rounds and again at the end. A save
 * that returns false ends the input without any check.
 */
#include "fuzz/FuzzEnvironment.h"

#include "game/app/player/TotalEntitiesEaten.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/entities/ElementEntity.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The input is a profile's eaten file, read against three edible kinds ("fish_base" with a variant,
// "crab_base", "bird_base"). Totals that were read, once saved, read and save again to the same file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    // The initialiser of a function-local static runs on the first input only, so later inputs do
    // not add the same kinds again.
    static const bool ready = [&environment] {
        environment.makeSettings();
        EatenEntityDefs* kinds = EatenEntityDefs::getInstance();
        kinds->addEatenEntity("fish_base", std::make_shared<ElementEntity>());
        kinds->addEatenEntity("crab_base", std::make_shared<ElementEntity>());
        kinds->addEatenEntity("bird_base", std::make_shared<ElementEntity>());
        kinds->addEatenEntityAlias("fish_base", std::make_shared<ElementEntity>());
        kinds->buildDefinitions();
        return true;
    }();
    (void)ready;
    environment.writeUserFile("in.xml", data, size);

    TotalEntitiesEaten::getInstance()->readXML("in.xml");
    if (TotalEntitiesEaten::getInstance()->writeXML("first.xml")) {
        const int total = TotalEntitiesEaten::getInstance()->getTotal();
        // Without this the second read would go into the instance that already holds the totals,
        // and the checks could pass on what was left in memory.
        TotalEntitiesEaten::deleteInstance();
        TotalEntitiesEaten::getInstance()->readXML("first.xml");
        fuzzCheck(TotalEntitiesEaten::getInstance()->getTotal() == total, "saved totals read back");
        fuzzCheck(TotalEntitiesEaten::getInstance()->writeXML("second.xml"), "totals read back can be saved");
        fuzzCheck(environment.readUserFile("first.xml") == environment.readUserFile("second.xml"),
                  "saved totals read back the same");
    }
    TotalEntitiesEaten::deleteInstance();
    return 0;
}
