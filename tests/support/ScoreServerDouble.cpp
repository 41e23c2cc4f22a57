/*
 * Plays the score server from tables in memory. A request without a route of its own comes through
 * the HTTP server's fallback to State::reply(), which strips the base path, takes the mutex and
 * lets answer() choose by page name. The test's thread fills and reads the same tables under the
 * same mutex. setFixedAnswer() and stall() place a route ahead of the fallback and restore()
 * removes it, with the tables left as they were. Hits and bodies come from the HTTP server's own
 * record, so they include requests to fixed and stalled pages.
 */
#include "tests/support/ScoreServerDouble.h"

#include "tests/support/LoopbackHttpServer.h"

#include <algorithm>
#include <mutex>

namespace testsupport {

namespace {

// The text between <tag> and </tag>, or empty; request documents are one flat line.
std::string element(const std::string& document, const std::string& tag)
{
    // Only an opening tag without attributes matches, and the first one wins. In
    // "<profileid>7</profileid>" the opening tag is 11 characters long and the closing one starts
    // at 12, which leaves "7".
    const std::string open = "<" + tag + ">";
    const size_t start = document.find(open);
    if (start == std::string::npos)
        return std::string();
    const size_t from = start + open.size();
    const size_t end = document.find("</" + tag + ">", from);
    return end == std::string::npos ? std::string() : document.substr(from, end - from);
}

// The attribute's value inside one tag text, or empty.
std::string attribute(const std::string& tag, const std::string& name)
{
    // The leading space keeps "name" from matching the end of "levelname".
    const std::string key = " " + name + "=\"";
    const size_t start = tag.find(key);
    if (start == std::string::npos)
        return std::string();
    const size_t from = start + key.size();
    const size_t end = tag.find('"', from);
    return end == std::string::npos ? std::string() : tag.substr(from, end - from);
}

// Missing or unreadable numbers become 0, which is no id that nextId hands out, since those start
// at 1. Digits before other text still count: "12x" gives 12.
int toInt(const std::string& text)
{
    try {
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}

struct Row {
    std::string name;
    int score = 0;
};

} // namespace

// The mutex guards the profiles, tables, scores and limits answer. The base path is set once,
// before the fallback that reads it is installed.
struct ScoreServerDouble::State {
    std::string basePath;
    mutable std::mutex mutex;

    std::map<int, std::string> profiles;
    int nextId = 1;
    std::map<std::string, std::vector<Row>> tables;
    // Inner XML given by the test as it stands; it is not worked out from the tables.
    std::map<int, std::string> profileScores;
    std::string limitsAnswer = "<highscorelimits></highscorelimits>";

    static std::string tableKey(const std::string& level, const std::string& type, const std::string& difficulty)
    {
        // The bars keep the three parts apart, as in "reef|time|easy", and tableOf() relies on
        // them to search by the first two.
        return level + "|" + type + "|" + difficulty;
    }

    // When two profiles share a name the lowest id is found, as the map is walked in id order. The
    // caller holds the mutex.
    int idOf(const std::string& name) const
    {
        for (const auto& profile : profiles) {
            if (profile.second == name)
                return profile.first;
        }
        return -1;
    }

    // Leaves one row per name, the newest score replacing the old one even when it is worse. Rows
    // run from the lowest score up, and the stable sort puts a new row behind its equals: with A
    // 10 and B 20, adding C 10 gives A, C, B.
    void setScore(const std::string& key, const std::string& name, int score)
    {
        std::vector<Row>& rows = tables[key];
        rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const Row& row) { return row.name == name; }),
                   rows.end());
        rows.push_back(Row{name, score});
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.score < b.score; });
    }

    // The table of the request; without a difficulty the first table of that level and type.
    const std::vector<Row>* tableOf(const std::string& body) const
    {
        const std::string level = element(body, "levelname");
        const std::string type = element(body, "leveltype");
        const std::string difficulty = element(body, "difficulty");
        // Without a difficulty, the first key in map order that starts with level and type is
        // taken; the closing bar stops "time" from matching "timed". The pointer returned is into
        // the tables, so it is for use under the lock.
        for (const auto& table : tables) {
            if (difficulty.empty() ? table.first.rfind(level + "|" + type + "|", 0) == 0
                                   : table.first == tableKey(level, type, difficulty))
                return &table.second;
        }
        return nullptr;
    }

    // Needs the mutex held. An unknown page gives an empty text, which reply() still sends with
    // status 200.
    std::string answer(const std::string& page, const std::string& body)
    {
        if (page == "createprofilename.htm") {
            const std::string name = element(body, "profilename");
            if (idOf(name) >= 0)
                return "alreadyexists";
            const int id = nextId++;
            profiles[id] = name;
            return "profileid:" + std::to_string(id);
        }
        if (page == "changeprofilename.htm") {
            const int id = toInt(element(body, "profileid"));
            const std::string name = element(body, "newprofilename");
            const int holder = idOf(name);
            // A profile may be renamed to the name it already has; only another holder's name is
            // refused.
            if (holder >= 0 && holder != id)
                return "alreadyexists";
            profiles[id] = name;
            return "success";
        }
        if (page == "validprofilename.htm") {
            const std::string name = element(body, "profilename");
            const int id = idOf(name);
            const std::string idText = element(body, "profileid");
            // Without an id any known name is valid; with one, the name must belong to that id. If
            // id 1 holds the name, asking with id 2 gives "invalid".
            return id >= 0 && (idText.empty() || toInt(idText) == id) ? "valid" : "invalid";
        }
        if (page == "gethighscorelimits.htm")
            return limitsAnswer;
        if (page == "getprofilescores.htm") {
            const auto it = profileScores.find(toInt(element(body, "profileid")));
            return "<highscores>" + (it == profileScores.end() ? std::string() : it->second) + "</highscores>";
        }
        if (page == "getlevelrank.htm") {
            const auto name = profiles.find(toInt(element(body, "profileid")));
            const std::vector<Row>* rows = tableOf(body);
            if (name != profiles.end() && rows) {
                for (size_t i = 0; i < rows->size(); ++i) {
                    if ((*rows)[i].name == name->second)
                        return "rank:" + std::to_string(i + 1);
                }
            }
            return "norank";
        }
        if (page == "getlevelscores.htm") {
            const int start = toInt(element(body, "startrank"));
            const int end = toInt(element(body, "endrank"));
            std::string text = "<highscores>";
            if (const std::vector<Row>* rows = tableOf(body)) {
                // Ranks count from 1, so a missing or zero start is raised to 1, and the end is
                // cut to the table. Ranks 2 to 5 of a table with 3 rows give the rows at index 1
                // and 2.
                for (int rank = std::max(start, 1); rank <= end && rank <= static_cast<int>(rows->size()); ++rank) {
                    const Row& row = (*rows)[static_cast<size_t>(rank - 1)];
                    text += "<entry name=\"" + row.name + "\" score=\"" + std::to_string(row.score) + "\"/>";
                }
            }
            return text + "</highscores>";
        }
        if (page == "setprofilescores.htm") {
            // This page carries the id as an attribute, where the others carry it as an element.
            const std::string id = attribute(body, "profileid");
            const auto name = profiles.find(toInt(id));
            if (name == profiles.end())
                return "noprofile";
            for (size_t at = body.find("<levelscore"); at != std::string::npos; at = body.find("<levelscore", at + 1)) {
                // Cut off before "/>", so that attribute() cannot pick up a value from the next
                // tag.
                const std::string tag = body.substr(at, body.find("/>", at) - at);
                setScore(tableKey(attribute(tag, "levelname"), attribute(tag, "leveltype"), attribute(tag, "difficulty")),
                         name->second, toInt(attribute(tag, "score")));
            }
            return "success";
        }
        return std::string();
    }

    LoopbackHttpServer::Reply reply(const std::string& path, const std::string& body)
    {
        // A path outside the base path gets the default Reply, a 404.
        if (path.rfind(basePath, 0) != 0)
            return LoopbackHttpServer::Reply();
        std::lock_guard<std::mutex> lock(mutex);
        // "/scores/getlevelrank.htm" under "/scores/" leaves "getlevelrank.htm", so the base path
        // has to end with its slash.
        return LoopbackHttpServer::Reply{200, answer(path.substr(basePath.size()), body)};
    }

    // Last, so that it stops answering before the tables it answers from go.
    LoopbackHttpServer server;
};

ScoreServerDouble::ScoreServerDouble(const std::string& basePath) : m_state(new State())
{
    State* state = m_state.get();
    state->basePath = basePath;
    state->server.setFallback(
        [state](const std::string& path, const std::string& body) { return state->reply(path, body); });
}

// Defined here because unique_ptr needs the complete State to delete it.
ScoreServerDouble::~ScoreServerDouble() = default;

std::string ScoreServerDouble::baseAddress() const
{
    return m_state->server.url(m_state->basePath);
}

int ScoreServerDouble::addProfile(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // Shares the counter with createprofilename.htm, but does not check whether the name is taken.
    const int id = m_state->nextId++;
    m_state->profiles[id] = name;
    return id;
}

std::string ScoreServerDouble::profileName(int id) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const auto it = m_state->profiles.find(id);
    return it == m_state->profiles.end() ? std::string() : it->second;
}

void ScoreServerDouble::addScore(const std::string& levelName, const std::string& levelType,
                                 const std::string& difficulty, const std::string& name, int score)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // The name needs no profile: the row is still listed by getlevelscores.htm.
    m_state->setScore(State::tableKey(levelName, levelType, difficulty), name, score);
}

void ScoreServerDouble::setProfileScores(int id, const std::string& innerXml)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->profileScores[id] = innerXml;
}

void ScoreServerDouble::setLimitsAnswer(const std::string& answer)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->limitsAnswer = answer;
}

void ScoreServerDouble::setFixedAnswer(const std::string& page, int status, const std::string& body)
{
    // No lock is taken here, since the HTTP server guards its routes with its own mutex.
    m_state->server.serve(m_state->basePath + page, status, body);
}

void ScoreServerDouble::stall(const std::string& page)
{
    m_state->server.stall(m_state->basePath + page, true);
}

void ScoreServerDouble::restore(const std::string& page)
{
    m_state->server.forget(m_state->basePath + page);
}

int ScoreServerDouble::hits(const std::string& page) const
{
    return m_state->server.seen(m_state->basePath + page).hits;
}

std::vector<std::string> ScoreServerDouble::bodies(const std::string& page) const
{
    return m_state->server.seen(m_state->basePath + page).bodies;
}

std::string ScoreServerDouble::lastBody(const std::string& page) const
{
    const std::vector<std::string> all = bodies(page);
    return all.empty() ? std::string() : all.back();
}

} // namespace testsupport
