/*
 * Runs one input through the judges of the score protocol in memory, then through the cached
 * limits list by way of a file. Where a judge accepts an answer, the values it hands out are
 * checked; the calls whose results are dropped only have to return. The limits singleton is
 * deleted after each count, so the next one comes from a new instance.
 */
#include "fuzz/FuzzEnvironment.h"

#include "game/scores/HighScoreLimits.h"
#include "game/scores/HighScoreProtocol.h"
#include "pzui/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The input is a score server's answer, judged as every page judges it, and the same bytes as the
// cached "highscorelimits.xml", whose list must read back unchanged after it is written.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string answer(reinterpret_cast<const char*>(data), size);
    using P = HighScoreProtocol;

    // Starting at -1 means an accepted answer that left the id unset fails the check as well.
    int id = -1;
    if (P::judgeCreateProfile(answer, id) == P::NameAnswer::kAccepted)
        fuzzCheck(id >= 0, "a created profile has an id of digits");
    P::judgeChangeProfileName(answer);
    P::judgeValidProfileName(answer);
    P::judgeSetScores(answer);
    int rank = -1;
    bool hasRank = false;
    // An answer can be accepted without carrying a rank, so the value is only checked when hasRank
    // says so.
    if (P::judgeLevelRank(answer, rank, hasRank) == P::kNoError && hasRank)
        fuzzCheck(rank >= 0, "a rank is never negative");
    const char* markers[] = {"<highscorelimits>", "<highscores>"};
    for (const char* marker : markers) {
        XmlDocument document;
        if (P::judgeXmlAnswer(answer, marker, 1, 2, document) == P::kNoError)
            fuzzCheck(document.rootElement().isValid(), "an accepted XML answer has a root");
    }

    FuzzEnvironment& environment = FuzzEnvironment::get();
    environment.makeSettings();
    environment.writeUserFile(HighScoreLimits::kFileName, data, size);
    const size_t count = HighScoreLimits::getInstance()->getLimits().size();
    HighScoreLimits::deleteInstance();
    fuzzCheck(HighScoreLimits::getInstance()->getLimits().size() == count, "the written limits read back");
    HighScoreLimits::deleteInstance();
    return 0;
}
