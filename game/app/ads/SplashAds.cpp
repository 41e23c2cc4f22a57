/*
 * Runs the start-up advertisement as a small state machine. The constructor loads the shown list
 * and may request the feed; update polls the outstanding request and hands the feed to parseFeed,
 * which reuses m_request for the chosen picture, and the picture to receivePicture, which ends in
 * state 3 or 7. Calls to markShown and finish then come from outside. m_shownList links the steps:
 * parseFeed reads from it what is due, countSkippedSplashes and markShown change it, and
 * saveShownList keeps it for the next run.
 */
#include "game/app/ads/SplashAds.h"

#include <algorithm>
#include <climits>

#include "KEngine.h"
#include "KGraphic.h"
#include "KImage.h"
#include "game/app/player/Options.h"
#include "pzui/DebugLog.h"
#include "pzui/HttpRequest.h"
#include "pzui/Paths.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

namespace {

const char* const kShownListFile = "splashads.xml";
// Given to an advertisement first recorded as skipped, so that a showfrequency of up to 10000
// already counts as met when a later run looks at it.
const int32_t kNewRecordRuns = 10000;

struct Category {
    const char* element;
    const char* value;
};

// The values are defined further down, but with constant initialisers, which are set before this
// table is filled at start-up. A value computed at run time would still be null here.
const Category kCategories[] = {
    {"game", SplashAds::kGame},       {"os", SplashAds::kOs},
    {"device", SplashAds::kDevice},   {"version", SplashAds::kVersion},
    {"internet", SplashAds::kInternet}, {"store", SplashAds::kStore},
};

void logProblem(const std::string& text) { KEngine::logMessage("%s", text.c_str()); }

bool isWebAddress(const std::string& address)
{
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test. It is case-sensitive: an upper-case scheme is refused.
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

// How the condition element treats one category: whether it lists the category at all, and
// whether one of the listed values is this game's.
void scanCategory(XmlElement conditions, const Category& category, bool& mentioned, bool& matches)
{
    // Cleared on entry because isEligible passes the same two variables for both condition lists.
    mentioned = false;
    matches = false;
    conditions.resetIteration();
    for (XmlElement entry = conditions.nextChildElement(category.element); entry.isValid();
         entry = conditions.nextChildElement(category.element)) {
        mentioned = true;
        if (entry.getText() == category.value) {
            matches = true;
            return;
        }
    }
}

XmlElement firstChild(XmlElement parent, const char* name)
{
    // Begins at the first child again, so an earlier walk over the parent does not matter. Without
    // such a child the result is an invalid element, which callers test for.
    parent.resetIteration();
    return parent.nextChildElement(name);
}

// Applies both condition lists, category by category. In "showonlywhen" a category that is listed
// must contain this game's value, and one that is not listed sets no limit: os "mac" alone
// rejects, os "mac" plus os "windows" passes. In "dontshowwhen" a single match rejects. An
// advertisement with neither list is eligible.
bool isEligible(const XmlElement& splash)
{
    const XmlElement showOnlyWhen = firstChild(splash, "showonlywhen");
    const XmlElement dontShowWhen = firstChild(splash, "dontshowwhen");
    for (const Category& category : kCategories) {
        bool mentioned = false;
        bool matches = false;
        if (showOnlyWhen.isValid()) {
            scanCategory(showOnlyWhen, category, mentioned, matches);
            if (mentioned && !matches)
                return false;
        }
        if (dontShowWhen.isValid()) {
            scanCategory(dontShowWhen, category, mentioned, matches);
            if (matches)
                return false;
        }
    }
    return true;
}

// Stops at INT32_MAX, since the counts come from a file and signed overflow is undefined.
int32_t incrementSaturated(int32_t value) { return value < INT32_MAX ? value + 1 : value; }

} // namespace

const char* const SplashAds::kGame = "zolvane";
const char* const SplashAds::kOs = "windows";
const char* const SplashAds::kDevice = "desktop";
const char* const SplashAds::kVersion = "release";
const char* const SplashAds::kInternet = "unknown";
const char* const SplashAds::kStore = "brivogames";
const char* const SplashAds::kFeedName = "splash_release.xml";

SplashAds* SplashAds::s_instance = nullptr;
std::string SplashAds::s_serverBaseAddress;

void SplashAds::setServerBaseAddress(const std::string& address) { s_serverBaseAddress = address; }

const std::string& SplashAds::getServerBaseAddress() { return s_serverBaseAddress; }

SplashAds* SplashAds::getInstance()
{
    if (!s_instance)
        s_instance = new SplashAds();
    return s_instance;
}

void SplashAds::deleteInstance()
{
    // Clearing the pointer lets the next getInstance build a new object, which reads the server
    // address and the shown list afresh.
    delete s_instance;
    s_instance = nullptr;
}

SplashAds::SplashAds()
    : m_shownListPath(Paths::getInstance()->getUserFolder() + kShownListFile)
{
    // A refused address leaves m_serverBase empty, which is what prevents the request below. The
    // final '/' matters because file names are appended directly.
    if (!s_serverBaseAddress.empty()) {
        if (isWebAddress(s_serverBaseAddress) && s_serverBaseAddress.back() == '/')
            m_serverBase = s_serverBaseAddress;
        else
            logProblem("Advertisement server '" + s_serverBaseAddress +
                       "' refused: it must be an http:// or https:// address ending in '/'");
    }

    loadShownList();

    // Otherwise the state stays 0 and update has nothing to do.
    if (Options::getInstance()->getNumRuns() > 1 && !m_serverBase.empty()) {
        m_request = std::make_unique<HttpRequest>();
        m_request->startGet(m_serverBase + kFeedName, 0);
        m_state = kStateFeedRequested;
    }
}

SplashAds::~SplashAds() { freePicture(); }

// Fills the list from the file. No file, or one that does not load, leaves the list empty, so each
// advertisement counts as new. A number that cannot be read stays 0.
void SplashAds::loadShownList()
{
    XmlDocument document;
    if (!document.loadFile(m_shownListPath))
        return;
    XmlElement root = document.rootElement();
    if (!root.isValid())
        return;
    for (XmlElement entry = root.nextChildElement("splashshown"); entry.isValid();
         entry = root.nextChildElement("splashshown")) {
        SplashShownRecord record;
        entry.getString("name", record.name);
        int value = 0;
        if (entry.getInt("timesshown", value) == XmlGet::Read)
            record.timesShown = value;
        value = 0;
        if (entry.getInt("runssincelastshown", value) == XmlGet::Read)
            record.runsSinceLastShown = value;
        m_shownList.push_back(record);
    }
}

void SplashAds::saveShownList() const
{
    // Without a user folder the counts last as long as this object.
    if (!Paths::getInstance()->hasUserFolder())
        return;
    XmlElement root("splashesshown");
    for (const SplashShownRecord& record : m_shownList) {
        XmlElement entry("splashshown");
        entry.setString("name", record.name);
        entry.setInt("timesshown", record.timesShown);
        entry.setInt("runssincelastshown", record.runsSinceLastShown);
        root.addChild(entry);
    }
    XmlDocument document;
    document.setRootElement(root);
    if (!document.saveFile(m_shownListPath))
        logProblem("'" + m_shownListPath + "': could not be written");
}

// The pointer leads into m_shownList, so it must not be kept across a push_back there.
SplashShownRecord* SplashAds::findShownRecord(const std::string& name)
{
    for (SplashShownRecord& record : m_shownList) {
        if (record.name == name)
            return &record;
    }
    return nullptr;
}

// In states 1 and 2 m_request is set; in other states this does nothing. Each outcome releases the
// request before the state moves on.
void SplashAds::update()
{
    if (m_state == kStateFeedRequested) {
        const int32_t status = m_request->getStatus();
        if (status == HttpRequest::kStatusFailed) {
            m_request.reset();
            m_state = kStateFailed;
        } else if (status == HttpRequest::kStatusDone) {
            // The text is copied out before the request is freed, and the request is freed before
            // parseFeed puts the picture's request in the same member.
            const std::string feed = m_request->getResponseText();
            m_request.reset();
            parseFeed(feed);
        }
    } else if (m_state == kStatePictureRequested) {
        const int32_t status = m_request->getStatus();
        if (status == HttpRequest::kStatusFailed) {
            m_request.reset();
            m_state = kStateFailed;
        } else if (status == HttpRequest::kStatusDone) {
            receivePicture();
        }
    }
}

// Takes the first eligible and due advertisement in feed order. Text without a "splashes" element
// chooses nothing and ends in state 6.
void SplashAds::parseFeed(const std::string& text)
{
    std::vector<std::string> skipped;
    bool chosen = false;

    XmlDocument document;
    document.parse(text);
    XmlElement splashes = document.firstChildElement("splashes");
    int looked = 0;
    if (splashes.isValid()) {
        for (XmlElement splash = splashes.nextChildElement("splash"); splash.isValid();
             splash = splashes.nextChildElement("splash")) {
            // Ineligible entries count too: the 65th entry ends the loop whatever the first 64
            // were.
            if (++looked > kMaxFeedSplashes) {
                logProblem("Advertisement feed: more than " + std::to_string(kMaxFeedSplashes) +
                           " advertisements, the rest are ignored");
                break;
            }
            std::string name;
            splash.getString("splashname", name);
            // After the choice, later entries are noted as skipped without looking at their
            // conditions; before it, ineligible ones are passed over uncounted.
            if (chosen) {
                skipped.push_back(name);
                continue;
            }
            if (!isEligible(splash))
                continue;

            std::string pictureAddress;
            splash.getString("url", pictureAddress);
            int showTimes = 1;
            int showFrequency = 1;
            splash.getInt("showtimes", showTimes);
            splash.getInt("showfrequency", showFrequency);
            const SplashShownRecord* record = findShownRecord(name);
            // Due when never recorded, or when shown fewer than showtimes times and enough runs
            // have passed. With showfrequency 3, a showing sets the run count to 1, two skipped
            // runs raise it to 3, and the third run after the showing may show it again.
            const bool due = !record || (record->timesShown < showTimes && record->runsSinceLastShown >= showFrequency);
            if (!due) {
                skipped.push_back(name);
                continue;
            }

            chosen = true;
            m_chosenName = name;
            m_pictureAddress = pictureAddress;
            m_buttons.clear();
            XmlElement buttons = firstChild(splash, "buttons");
            if (buttons.isValid()) {
                for (XmlElement entry = buttons.nextChildElement("button"); entry.isValid();
                     entry = buttons.nextChildElement("button")) {
                    if (static_cast<int>(m_buttons.size()) >= kMaxButtons) {
                        logProblem("Advertisement '" + name + "': more than " + std::to_string(kMaxButtons) +
                                   " buttons, the rest are ignored");
                        break;
                    }
                    SplashButton button;
                    entry.getInt("x1", button.x1);
                    entry.getInt("y1", button.y1);
                    entry.getInt("x2", button.x2);
                    entry.getInt("y2", button.y2);
                    std::string action;
                    entry.getString("action", action);
                    // Any action other than "url", a missing one included, makes a button that
                    // closes.
                    button.closes = action == "url" ? 0 : 1;
                    entry.getString("url", button.url);
                    m_buttons.push_back(button);
                }
            }
            DebugLog::getInstance()->write(m_pictureAddress);
            m_request = std::make_unique<HttpRequest>();
            // The picture's url is appended to the server base, so the feed gives it relative to
            // that.
            m_request->startGet(m_serverBase + m_pictureAddress, HttpRequest::kKindBinary);
            m_state = kStatePictureRequested;
        }
    }
    if (!chosen)
        m_state = kStateFinished;
    else
        skipped.erase(std::remove(skipped.begin(), skipped.end(), m_chosenName), skipped.end());
    countSkippedSplashes(skipped);
    saveShownList();
}

// Adds one run to each skipped name, once even if the feed lists it several times: a, b, a raises
// a by one. An unknown name gets a new record instead.
void SplashAds::countSkippedSplashes(const std::vector<std::string>& skipped)
{
    std::vector<std::string> counted;
    for (const std::string& name : skipped) {
        if (std::find(counted.begin(), counted.end(), name) != counted.end())
            continue;
        counted.push_back(name);
        if (SplashShownRecord* record = findShownRecord(name)) {
            record->runsSinceLastShown = incrementSaturated(record->runsSinceLastShown);
        } else {
            SplashShownRecord added;
            added.name = name;
            added.timesShown = 0;
            added.runsSinceLastShown = kNewRecordRuns;
            m_shownList.push_back(added);
        }
    }
}

// Turns the answer into a picture. The state is set to failed at the start, so each early return
// leaves it there, and ready is set after the last step has succeeded.
void SplashAds::receivePicture()
{
    int32_t size = 0;
    std::unique_ptr<unsigned char[]> data = m_request->takeBinaryResponse(size);
    // The bytes now belong to data, so the request can go.
    m_request.reset();
    m_state = kStateFailed;
    if (!data || size < kMinPictureBytes)
        return;

    const std::string where = "Advertisement picture '" + m_pictureAddress + "'";
    auto image = std::make_unique<KImage>();
    if (!image->decodeImage(KImage::getImageKind(m_pictureAddress.c_str()), data.get(), static_cast<size_t>(size)))
        return;
    // The encoded bytes are no longer needed once decoded, and are freed before the texture is
    // made.
    data.reset();
    const int32_t width = image->getWidth();
    const int32_t height = image->getHeight();
    if (width < 1 || height < 1)
        return;
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        logProblem(where + ": " + std::to_string(width) + " x " + std::to_string(height) + " pixels, at most " +
                   std::to_string(kMaxPictureSide) + " a side");
        return;
    }
    KGraphic* picture = KEngine::createKGraphic();
    if (!picture) {
        logProblem(where + ": no renderer to make it a picture");
        return;
    }
    if (!picture->makePictureFromArray(image->getPixels(), width, height, true, true, false, false)) {
        logProblem(where + ": the renderer could not make the picture");
        delete picture;
        return;
    }
    picture->setTextureQuality(true);
    // Image and picture pass to the members together, and freePicture later deletes both.
    m_image = image.release();
    m_picture = picture;
    m_state = kStateReady;
}

const SplashButton* SplashAds::getButton(int index) const
{
    if (index < 0 || index >= getButtonCount())
        return nullptr;
    return &m_buttons[static_cast<size_t>(index)];
}

// Counts the showing at once and saves it, so it is remembered even if the game ends before
// finish. The run count restarts at 1, not 0, so showfrequency 1 allows the next run.
void SplashAds::markShown()
{
    m_state = kStateShown;
    if (SplashShownRecord* record = findShownRecord(m_chosenName)) {
        record->timesShown = incrementSaturated(record->timesShown);
        record->runsSinceLastShown = 1;
    } else {
        SplashShownRecord added;
        added.name = m_chosenName;
        added.timesShown = 1;
        added.runsSinceLastShown = 1;
        m_shownList.push_back(added);
    }
    saveShownList();
}

void SplashAds::finish()
{
    freePicture();
    m_state = kStateFinished;
}

// Deletes the picture before the image whose pixels it was made from. The null pointers let the
// destructor repeat this after finish.
void SplashAds::freePicture()
{
    delete m_picture;
    m_picture = nullptr;
    delete m_image;
    m_image = nullptr;
}
