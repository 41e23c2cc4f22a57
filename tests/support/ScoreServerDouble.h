#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A score server on 127.0.0.1 at a free port that speaks the game's eight pages under a base path:
// profiles with sequential ids and taken names, score tables kept sorted, each profile's known and
// missing scores, the limits answer, and every request body recorded exactly. Any page can be
// switched to a fixed answer (wrong texts, HTTP errors) or to a stall for the fault cases.
class ScoreServerDouble {
public:
    explicit ScoreServerDouble(const std::string& basePath = "/scores/");
    ~ScoreServerDouble();
    ScoreServerDouble(const ScoreServerDouble&) = delete;
    ScoreServerDouble& operator=(const ScoreServerDouble&) = delete;

    // "http://127.0.0.1:<port>" + the base path.
    std::string baseAddress() const;

    // A profile of that name with the next id (1, 2, ...).
    int addProfile(const std::string& name);
    std::string profileName(int id) const;
    // One table row; tables are keyed by level name, type text and difficulty keyword.
    void addScore(const std::string& levelName, const std::string& levelType, const std::string& difficulty,
                  const std::string& name, int score);
    // What "getprofilescores.htm" answers for the profile: the inner XML of the answer's root.
    void setProfileScores(int id, const std::string& innerXml);
    // The whole answer of "gethighscorelimits.htm".
    void setLimitsAnswer(const std::string& answer);

    // The page answers this from now on, whatever is asked.
    void setFixedAnswer(const std::string& page, int status, const std::string& body);
    // The page sends its headers and then nothing until the server stops.
    void stall(const std::string& page);
    // Back to the page's own behaviour.
    void restore(const std::string& page);

    int hits(const std::string& page) const;
    // Every body posted to the page, in order.
    std::vector<std::string> bodies(const std::string& page) const;
    std::string lastBody(const std::string& page) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace testsupport
