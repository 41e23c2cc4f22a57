#include "tests/support/ScoreServerDouble.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <httplib.h>

namespace testsupport {

namespace {

// The text between <tag> and </tag>, or empty; request documents are one flat line.
std::string element(const std::string& document, const std::string& tag)
{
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
    const std::string key = " " + name + "=\"";
    const size_t start = tag.find(key);
    if (start == std::string::npos)
        return std::string();
    const size_t from = start + key.size();
    const size_t end = tag.find('"', from);
    return end == std::string::npos ? std::string() : tag.substr(from, end - from);
}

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

struct Fixed {
    bool stall = false;
    int status = 200;
    std::string body;
};

} // namespace

struct ScoreServerDouble::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::string basePath;
    mutable std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;

    std::map<int, std::string> profiles;
    int nextId = 1;
    std::map<std::string, std::vector<Row>> tables;
    std::map<int, std::string> profileScores;
    std::string limitsAnswer = "<highscorelimits></highscorelimits>";
    std::map<std::string, Fixed> fixed;
    std::map<std::string, std::vector<std::string>> bodies;

    static std::string tableKey(const std::string& level, const std::string& type, const std::string& difficulty)
    {
        return level + "|" + type + "|" + difficulty;
    }

    int idOf(const std::string& name) const
    {
        for (const auto& profile : profiles) {
            if (profile.second == name)
                return profile.first;
        }
        return -1;
    }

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
        for (const auto& table : tables) {
            if (difficulty.empty() ? table.first.rfind(level + "|" + type + "|", 0) == 0
                                   : table.first == tableKey(level, type, difficulty))
                return &table.second;
        }
        return nullptr;
    }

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
            if (holder >= 0 && holder != id)
                return "alreadyexists";
            profiles[id] = name;
            return "success";
        }
        if (page == "validprofilename.htm") {
            const std::string name = element(body, "profilename");
            const int id = idOf(name);
            const std::string idText = element(body, "profileid");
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
                for (int rank = std::max(start, 1); rank <= end && rank <= static_cast<int>(rows->size()); ++rank) {
                    const Row& row = (*rows)[static_cast<size_t>(rank - 1)];
                    text += "<entry name=\"" + row.name + "\" score=\"" + std::to_string(row.score) + "\"/>";
                }
            }
            return text + "</highscores>";
        }
        if (page == "setprofilescores.htm") {
            const std::string id = attribute(body, "profileid");
            const auto name = profiles.find(toInt(id));
            if (name == profiles.end())
                return "noprofile";
            for (size_t at = body.find("<levelscore"); at != std::string::npos; at = body.find("<levelscore", at + 1)) {
                const std::string tag = body.substr(at, body.find("/>", at) - at);
                setScore(tableKey(attribute(tag, "levelname"), attribute(tag, "leveltype"), attribute(tag, "difficulty")),
                         name->second, toInt(attribute(tag, "score")));
            }
            return "success";
        }
        return std::string();
    }

    void handle(const httplib::Request& request, httplib::Response& response)
    {
        if (request.path.rfind(basePath, 0) != 0) {
            response.status = 404;
            return;
        }
        const std::string page = request.path.substr(basePath.size());
        Fixed override;
        bool overridden = false;
        std::string text;
        {
            std::lock_guard<std::mutex> lock(mutex);
            bodies[page].push_back(request.body);
            const auto it = fixed.find(page);
            if (it != fixed.end()) {
                override = it->second;
                overridden = true;
            } else {
                text = answer(page, request.body);
            }
        }
        if (overridden && override.stall) {
            response.status = 200;
            response.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink&) {
                std::unique_lock<std::mutex> lock(mutex);
                released.wait(lock, [this] { return stopping; });
                return false;
            });
            return;
        }
        if (overridden) {
            response.status = override.status;
            response.set_content(override.body, "text/plain");
            return;
        }
        response.status = 200;
        response.set_content(text, "text/plain");
    }
};

ScoreServerDouble::ScoreServerDouble(const std::string& basePath) : m_state(new State())
{
    State* state = m_state.get();
    state->basePath = basePath;
    auto handler = [state](const httplib::Request& request, httplib::Response& response) {
        state->handle(request, response);
    };
    state->server.Post(".*", handler);
    state->server.Get(".*", handler);
    state->port = state->server.bind_to_any_port("127.0.0.1");
    state->thread = std::thread([state] { state->server.listen_after_bind(); });
    while (!state->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ScoreServerDouble::~ScoreServerDouble()
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->released.notify_all();
    m_state->server.stop();
    if (m_state->thread.joinable())
        m_state->thread.join();
}

std::string ScoreServerDouble::baseAddress() const
{
    return "http://127.0.0.1:" + std::to_string(m_state->port) + m_state->basePath;
}

int ScoreServerDouble::addProfile(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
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
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->fixed[page] = Fixed{false, status, body};
}

void ScoreServerDouble::stall(const std::string& page)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->fixed[page] = Fixed{true, 200, std::string()};
}

void ScoreServerDouble::restore(const std::string& page)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->fixed.erase(page);
}

int ScoreServerDouble::hits(const std::string& page) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const auto it = m_state->bodies.find(page);
    return it == m_state->bodies.end() ? 0 : static_cast<int>(it->second.size());
}

std::vector<std::string> ScoreServerDouble::bodies(const std::string& page) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const auto it = m_state->bodies.find(page);
    return it == m_state->bodies.end() ? std::vector<std::string>() : it->second;
}

std::string ScoreServerDouble::lastBody(const std::string& page) const
{
    const std::vector<std::string> all = bodies(page);
    return all.empty() ? std::string() : all.back();
}

} // namespace testsupport
