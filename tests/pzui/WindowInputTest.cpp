/*
 * Checks how a tree of windows routes presses, moves, drags, keys, focus, drawing and tooltips.
 * Most tests build a small tree around a plain root, run stepTree so that positions and the state
 * remembered per update are settled, clear a shared log, act on the root, and compare the log with
 * the exact expected order of calls. Probe writes that log, so one sequence shows both which
 * window was reached and when. Two tests work on the Manager singleton's root instead, and remove
 * their own windows from it before these go out of scope.
 */
#include "tests/pzui/GuiFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pzui/GuiEvent.h"
#include "pzui/Listener.h"
#include "pzui/Manager.h"
#include "pzui/Tooltip.h"
#include "pzui/Transition.h"
#include "pzui/Window.h"

namespace {

using guitest::GuiFixture;
using guitest::place;
using PZUI::Window;
using Log = std::vector<std::string>;

// A window that writes every call it receives into a shared log, then behaves as the base.
class Probe : public Window {
public:
    // The log is kept by reference, so it has to outlive the probe. The tests declare the Log
    // ahead of their windows for that reason. The name given here becomes the prefix of each
    // entry, as in "front:down".
    Probe(const std::string& name, Log& log) : m_log(log) { setName(name); }

    // Like the other handlers below, this records before it calls the base. Whatever hooks the
    // base call sets off are then logged after their cause.
    void mouseDown(int x, int y, int button) override
    {
        record("down");
        Window::mouseDown(x, y, button);
    }
    void mouseUp(int x, int y, int button) override
    {
        record("up");
        Window::mouseUp(x, y, button);
    }
    void mouseUpOutside(int x, int y, int button) override
    {
        record("upOutside");
        Window::mouseUpOutside(x, y, button);
    }
    void mouseReleasedOver(int x, int y, int button) override
    {
        record("releasedOver");
        Window::mouseReleasedOver(x, y, button);
    }
    void mouseDrag(int x, int y, int button, bool moved) override
    {
        record("drag");
        Window::mouseDrag(x, y, button, moved);
    }
    void mouseMove(int x, int y, int button, bool moved) override
    {
        record("move");
        Window::mouseMove(x, y, button, moved);
    }
    void mouseEnter(int x, int y, bool buttonDown) override
    {
        record("enter");
        Window::mouseEnter(x, y, buttonDown);
    }
    void mouseLeave(int x, int y, bool buttonDown) override
    {
        record("leave");
        Window::mouseLeave(x, y, buttonDown);
    }
    void handleEvent(const GuiEvent& event) override
    {
        record("key");
        Window::handleEvent(event);
    }
    // These hooks just log and do not call the base version, unlike the input handlers above.
    void onFocus() override { record("focus"); }
    void onUnfocus() override { record("unfocus"); }
    void onShow() override { record("show"); }
    void onHide() override { record("hide"); }
    void drawAfterChildren() override { record("draw"); }
    bool capturesMouse() const override { return m_captures; }

    // Public so that a test can turn capturing on in the middle of a press.
    bool m_captures = false;

private:
    void record(const std::string& what) { m_log.push_back(getName() + ":" + what); }

    Log& m_log;
};

// A tiny push button: reports the press and the click to its listener.
class PushButton : public Window {
public:
    // The listener is stored and later called without a null check, so it must be a live object
    // for as long as the button gets input.
    explicit PushButton(PZUI::Listener* listener) : m_listener(listener) {}

    // The base runs first, so the press is already registered in the window when the listener
    // hears of it.
    void mouseDown(int x, int y, int button) override
    {
        Window::mouseDown(x, y, button);
        m_listener->buttonPressed(this);
    }
    // A release away from the pressed window arrives as mouseUpOutside, which is not overridden
    // here, so a press that is dragged off the button reports no click.
    void mouseUp(int x, int y, int button) override
    {
        Window::mouseUp(x, y, button);
        m_listener->buttonClicked(this);
    }

private:
    PZUI::Listener* m_listener;
};

class WindowInputTest : public GuiFixture {};

TEST_F(WindowInputTest, AClickOnAButtonReachesItsScreensListener)
{
    // The screen is both the parent window and the listener of its buttons, which is why it can
    // pass itself to them.
    class MenuScreen : public Window, public PZUI::Listener {
    public:
        // Passing this before the body has run works because PushButton merely stores the pointer,
        // and the Window and Listener bases are already constructed by then.
        MenuScreen() : m_play(this), m_quit(this)
        {
            setName("mainmenu");
            setSize(400, 300);
            setMargins(200, 150);
            addChild(&m_play);
            addChild(&m_quit);
            m_play.setMargins(20, 20);
            m_play.setSize(100, 40);
            m_quit.setMargins(20, 80);
            m_quit.setSize(100, 40);
        }
        void buttonPressed(Window* sender) override { m_heard.push_back(nameOf(sender) + " pressed"); }
        void buttonClicked(Window* sender) override { m_heard.push_back(nameOf(sender) + " clicked"); }
        // With two buttons, whatever is not m_play must be m_quit.
        std::string nameOf(Window* sender) const { return sender == &m_play ? "play" : "quit"; }

        // As members, the buttons are destroyed before the Window base of the screen that lists
        // them as children.
        PushButton m_play;
        PushButton m_quit;
        std::vector<std::string> m_heard;
    };

    Manager* manager = Manager::getInstance();
    MenuScreen menu;
    manager->addWindow(&menu);
    step();
    ASSERT_EQ(manager->findWindow("mainmenu"), &menu);

    // The manager hands the root screen pixels: quit sits at (220..320, 230..270) on the screen.
    Window* root = manager->getRoot();
    root->mouseDown(250, 250, 1);
    // An update between press and release shows that the press is remembered from one update to
    // the next.
    step();
    root->mouseUp(250, 250, 1);
    EXPECT_EQ(menu.m_heard, (std::vector<std::string>{"quit pressed", "quit clicked"}));
    // One press focuses the whole path: the screen as well as the button in it, but not the other
    // button.
    EXPECT_TRUE(menu.isFocused());
    EXPECT_TRUE(menu.m_quit.isFocused());
    EXPECT_FALSE(menu.m_play.isFocused());
    // The manager's root outlives this test, while menu is a local variable, so it is taken out
    // here.
    manager->getRoot()->removeChild(&menu);
}

// Three overlapping windows in an 800 x 600 root: "back" (100..300), then "front" (200..400)
// added later and so in front of it, and "far" (600..700) alone.
struct Scene {
    // Each child is added in front of the earlier ones, so far is the front-most of all, but it
    // overlaps neither of the others. Only the square 200..300 on both axes belongs to two
    // windows, back and front.
    explicit Scene(Log& log) : back("back", log), front("front", log), far("far", log)
    {
        root.setSize(800, 600);
        root.addChild(&back);
        root.addChild(&front);
        root.addChild(&far);
        place(back, 100, 100, 200, 200);
        place(front, 200, 200, 200, 200);
        place(far, 600, 100, 100, 100);
    }
    // Declared first and so destroyed last, after the three children that it points to.
    Window root;
    Probe back;
    Probe front;
    Probe far;
};

// One row of the routing table. What arrange causes is wiped from the log, so expected lists just
// the calls that act sets off, in order.
struct RoutingCase {
    std::string name;
    std::function<void(Scene&)> arrange;
    std::function<void(Scene&)> act;
    Log expected;
};

TEST_F(WindowInputTest, MouseEventsReachTheRightWindow)
{
    // The rows press mostly at (250, 250), inside the overlap of back and front. In the first
    // nearest-child row the press at (220, 220) is also inside both. It is 20 pixels per axis from
    // back's centre (200, 200) and 80 from front's centre (300, 300), so back wins although front
    // lies in front of it.
    const RoutingCase cases[] = {
        {"the front-most of two overlapping windows takes the press",
         [](Scene&) {},
         [](Scene& s) { s.root.mouseDown(250, 250, 1); },
         {"front:down", "front:focus"}},
        {"a press outside every child reaches none",
         [](Scene&) {},
         [](Scene& s) { s.root.mouseDown(50, 550, 1); },
         {}},
        {"a mouse-transparent window lets the press through",
         [](Scene& s) { s.front.setMouseTransparent(true); },
         [](Scene& s) { s.root.mouseDown(250, 250, 1); },
         {"back:down", "back:focus"}},
        {"a hidden window is not hit",
         [](Scene& s) { s.front.setVisible(false); },
         [](Scene& s) { s.root.mouseDown(250, 250, 1); },
         {"back:down", "back:focus"}},
        {"a shown modal window takes presses far outside itself",
         [](Scene& s) { s.far.setModal(true); s.root.bringChildToFront(&s.far); },
         [](Scene& s) { s.root.mouseDown(10, 590, 1); },
         {"far:down", "far:focus"}},
        {"a press and release on one window is a click",
         [](Scene&) {},
         [](Scene& s) { s.root.mouseDown(250, 250, 1); s.root.mouseUp(260, 260, 1); },
         {"front:down", "front:focus", "front:up"}},
        {"a drag reaches the pressed window wherever the pointer is, the release is outside",
         [](Scene&) {},
         [](Scene& s) {
             // The press lands on back alone. The points (500, 500) and (510, 500) lie over no
             // child, so no window logs an enter, and no releasedOver follows the upOutside.
             s.root.mouseDown(150, 150, 1);
             s.root.mouseDrag(500, 500, 1, true);
             s.root.mouseDrag(510, 500, 1, true);
             s.root.mouseUp(510, 500, 1);
         },
         {"back:down", "back:focus", "back:drag", "back:drag", "back:upOutside"}},
        {"a drag over another window enters it; a release there is released-over, not a click",
         [](Scene&) {},
         [](Scene& s) {
             // The pressed window comes first both times: far hears the drag before back is
             // entered, and far hears its outside release before back learns that something was
             // released over it.
             s.root.mouseDown(650, 150, 1);
             s.root.mouseDrag(150, 150, 1, true);
             s.root.mouseUp(150, 150, 1);
         },
         {"far:down", "far:focus", "far:drag", "back:enter", "far:upOutside", "back:releasedOver"}},
        {"moving the pointer enters and leaves windows",
         [](Scene&) {},
         [](Scene& s) {
             // A window hears the move before its enter. The second move stays within back and so
             // adds no enter, and on the third the new window is entered before the old one is
             // left.
             s.root.mouseMove(150, 150, 0, true);
             s.root.mouseMove(160, 150, 0, true);
             s.root.mouseMove(650, 150, 0, true);
         },
         {"back:move", "back:enter", "back:move", "far:move", "far:enter", "back:leave"}},
        {"with nearest routing the child whose centre is nearest takes the press",
         [](Scene& s) { s.root.setRouteToNearestChild(true); },
         [](Scene& s) { s.root.mouseDown(220, 220, 1); },
         {"back:down", "back:focus"}},
        {"nearest routing measures to the middle of a hit rectangle",
         [](Scene& s) {
             // By plain centres front would win at (270, 270): it is 30 pixels per axis away, and
             // back is 70. The hit rectangle shifts the point measured for back, which turns the
             // result around.
             s.root.setRouteToNearestChild(true);
             s.back.setHitRect(150, 150, 200, 200);
         },
         [](Scene& s) { s.root.mouseDown(270, 270, 1); },
         {"back:down", "back:focus"}},
    };
    // Each row gets a new log and scene, so that focus, presses and order changes do not carry
    // over to the next one.
    for (const RoutingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        Scene scene(log);
        // Gives the windows their pixel rectangles before a row presses on them.
        stepTree(scene.root);
        c.arrange(scene);
        // Hooks that ran during set-up are dropped here.
        log.clear();
        c.act(scene);
        EXPECT_EQ(log, c.expected);
    }
}

// getChildren lists front to back. Pinned windows come before the others, and within each group
// the latest added comes first: adding later gives pinned, later, first, and adding pinnedLater
// then puts it at the head.
TEST_F(WindowInputTest, ChildrenKeepTheirZOrder)
{
    Log log;
    Window root;
    Probe first("first", log);
    Probe pinned("pinned", log);
    Probe later("later", log);
    Probe pinnedLater("pinnedLater", log);
    // Pinned before they are added, so the flag is already set when addChild picks their place.
    pinned.setAlwaysOnTop(true);
    pinnedLater.setAlwaysOnTop(true);
    root.addChild(&first);
    root.addChild(&pinned);
    root.addChild(&later);
    root.addChild(&pinnedLater);
    EXPECT_EQ(root.getChildren(), (std::vector<Window*>{&pinnedLater, &pinned, &later, &first}));

    // Raise-on-click moves the pressed child at once, but still behind the pinned ones.
    root.setSize(800, 600);
    first.setRaiseOnClick(true);
    place(first, 0, 0, 100, 100);
    // The other three move away from (50, 50), so the press there can hit nothing but first.
    for (Window* w : {static_cast<Window*>(&pinned), static_cast<Window*>(&later),
                      static_cast<Window*>(&pinnedLater)}) {
        place(*w, 500, 500, 10, 10);
    }
    stepTree(root);
    root.mouseDown(50, 50, 1);
    EXPECT_EQ(root.getChildren(), (std::vector<Window*>{&pinnedLater, &pinned, &first, &later}));

    // Reorders by name wait for the end of the tree update; unknown names and strangers are ignored.
    root.sendChildToBackByName("pinnedLater");
    root.bringChildToFrontByName("nobody");
    Window stranger;
    root.queueBringToFront(&stranger);
    // The request to send pinnedLater back is still waiting, so the order has not changed yet.
    EXPECT_EQ(root.getChildren().front(), &pinnedLater);
    stepTree(root);
    // Being always on top does not hold against an explicit request: pinnedLater ends up behind
    // the ordinary windows.
    EXPECT_EQ(root.getChildren(), (std::vector<Window*>{&pinned, &first, &later, &pinnedLater}));

    // A removed child leaves the queues too, so a deleted window is never brought back.
    root.queueBringToFront(&later);
    root.removeChild(&later);
    stepTree(root);
    EXPECT_EQ(root.getChildren(), (std::vector<Window*>{&pinned, &first, &pinnedLater}));
    EXPECT_EQ(later.getParent(), nullptr);
}

// Names are compared with case, and a grandchild is not found from the root. setChildVisible looks
// names up the same way and returns whether there was such a child.
TEST_F(WindowInputTest, FindChildLooksOnlyAtDirectChildren)
{
    Log log;
    Window root;
    Probe screen("levelselect", log);
    Probe nested("optionswindow", log);
    root.addChild(&screen);
    screen.addChild(&nested);
    EXPECT_EQ(root.findChild("levelselect"), &screen);
    EXPECT_EQ(root.findChild("LevelSelect"), nullptr);
    EXPECT_EQ(root.findChild("optionswindow"), nullptr);
    EXPECT_TRUE(root.setChildVisible("levelselect", false));
    EXPECT_FALSE(screen.isVisible());
    EXPECT_FALSE(root.setChildVisible("nothing", false));
}

// Keys go to windows that were focused and visible at the last tree update, but a window hidden or
// in transition since then is skipped at once. The steps below change one of these conditions at a
// time.
TEST_F(WindowInputTest, KeysFollowTheFocusAsItStoodWhenTheUpdateBegan)
{
    Log log;
    Window root;
    root.setSize(800, 600);
    Probe left("left", log);
    Probe right("right", log);
    Probe field("field", log);
    root.addChild(&left);
    root.addChild(&right);
    left.addChild(&field);
    place(left, 0, 0, 400, 600);
    place(right, 400, 0, 400, 600);
    place(field, 10, 10, 100, 20);
    stepTree(root);

    GuiEvent key;
    key.type = 5;
    // The point (20, 20) is inside field, so the press focuses field and its parent left.
    root.mouseDown(20, 20, 1);
    log.clear();
    root.handleEvent(key);
    EXPECT_TRUE(log.empty()) << "focus taken during an update counts from the next one";

    stepTree(root);
    root.handleEvent(key);
    // A parent hears the key before its focused child.
    EXPECT_EQ(log, (Log{"left:key", "field:key"}));

    // Several focused siblings all hear the key; a running transition or a hidden window does not.
    right.setFocused(true);
    stepTree(root);
    log.clear();
    root.handleEvent(key);
    // Siblings hear the key front to back: right was added after left and is therefore first.
    // Setting its focus directly did not take left's away.
    EXPECT_EQ(log, (Log{"right:key", "left:key", "field:key"}));

    // No tree update follows these two lines, which shows that both conditions are checked when
    // the key arrives.
    left.setTransition(new PZUI::Transition());
    right.setVisible(false);
    log.clear();
    root.handleEvent(key);
    EXPECT_TRUE(log.empty());

    // Hidden when the update began: shown again, it hears keys only after its next tree update.
    stepTree(root);
    log.clear();
    right.setVisible(true);
    root.handleEvent(key);
    // The show hook runs inside setVisible, while the key itself is refused. Nothing comes from
    // left or field, since the transition still blocks them.
    EXPECT_EQ(log, (Log{"right:show"}));
    stepTree(root);
    log.clear();
    root.handleEvent(key);
    EXPECT_EQ(log, (Log{"right:key"}));
}

// The first two assertions set the baseline: both windows are hit before the transition starts, so
// the later misses can be put down to it.
TEST_F(WindowInputTest, ATransitionBlocksInputToTheWindowAndItsChildren)
{
    Window root;
    root.setSize(800, 600);
    Window dialog;
    Window field;
    root.addChild(&dialog);
    dialog.addChild(&field);
    place(dialog, 100, 100, 300, 200);
    place(field, 10, 10, 100, 20);
    dialog.setModal(true);
    stepTree(root);
    ASSERT_TRUE(dialog.hitTest(5, 5)) << "a shown modal window is hit everywhere";
    ASSERT_TRUE(field.hitTest(20, 20));

    dialog.setTransition(new PZUI::Transition());
    // The transition belongs to the dialog, yet its child reports being blocked too, without a
    // tree update in between.
    EXPECT_TRUE(field.isInputBlocked());
    EXPECT_FALSE(field.hitTest(20, 20));
    EXPECT_FALSE(dialog.hitTest(5, 5));
    dialog.setFocusLock(true);
    EXPECT_TRUE(dialog.hitTest(5, 5)) << "a focus-locked modal window is hit even while blocked";
}

TEST_F(WindowInputTest, ACapturingWindowReleasesItsPressedChildAway)
{
    Log log;
    Window root;
    root.setSize(800, 600);
    Probe pad("pad", log);
    Probe knob("knob", log);
    root.addChild(&pad);
    pad.addChild(&knob);
    place(pad, 100, 100, 300, 200);
    place(knob, 10, 10, 50, 50);
    stepTree(root);
    // In root coordinates knob covers 110..160 on both axes, so this press goes through pad to
    // knob.
    root.mouseDown(120, 120, 1);
    ASSERT_TRUE(knob.isPressed());

    // Switched on after the press, because the test needs knob to be pressed first.
    pad.m_captures = true;
    log.clear();
    root.mouseDrag(130, 120, 1, true);
    // The pointer is still over knob, yet pad keeps the drag for itself. It hears the drag, then
    // knob is released as if outside, then pad counts as entered.
    EXPECT_EQ(log, (Log{"pad:drag", "knob:upOutside", "pad:enter"}));
    EXPECT_FALSE(knob.isPressed());
}

TEST_F(WindowInputTest, AFocusLockedScreenKeepsItsFocusButItsChildrenLoseTheirs)
{
    Log log;
    Window root;
    root.setSize(800, 600);
    Probe screen("screen", log);
    Probe widget("widget", log);
    Probe sibling("sibling", log);
    root.addChild(&screen);
    root.addChild(&sibling);
    screen.addChild(&widget);
    place(screen, 0, 0, 400, 600);
    place(sibling, 400, 0, 400, 600);
    place(widget, 10, 10, 100, 20);
    stepTree(root);

    screen.setFocusLock(true);
    widget.setFocused(true);
    log.clear();
    root.mouseDown(500, 10, 1);
    // The new focus is set before the old one is dropped. There is no "screen:unfocus", as the
    // lock keeps screen's focus while its child loses its own.
    EXPECT_EQ(log, (Log{"sibling:down", "sibling:focus", "widget:unfocus"}));
    EXPECT_TRUE(screen.isFocused());
    EXPECT_FALSE(widget.isFocused());

    // Releasing the lock takes the focus away, and the hook runs this time.
    log.clear();
    screen.setFocusLock(false);
    EXPECT_FALSE(screen.isFocused());
    EXPECT_EQ(log, (Log{"screen:unfocus"}));

    log.clear();
    widget.focusWithAncestors();
    EXPECT_TRUE(screen.isFocused());
    // Focus is given from the ancestor down, so screen's hook runs before that of widget.
    EXPECT_EQ(log, (Log{"screen:focus", "widget:focus"}));
}

TEST_F(WindowInputTest, DrawingUsesVisibilityAsItStoodWhenTheUpdateBegan)
{
    Log log;
    Window root;
    Probe shown("shown", log);
    Probe late("late", log);
    Probe manual("manual", log);
    root.addChild(&shown);
    root.addChild(&late);
    root.addChild(&manual);
    // With automatic drawing off, root.draw() skips this window although it is visible, so no
    // "manual:draw" is expected below.
    manual.setAutoDraw(false);
    // Hidden before the tree update, so the first draw leaves it out even though it is shown again
    // by then.
    late.setVisible(false);
    stepTree(root);

    // Hidden and shown again within the update: drawn, since it was visible when it began.
    shown.setVisible(false);
    shown.setVisible(true);
    late.setVisible(true);
    log.clear();
    root.draw();
    EXPECT_EQ(log, (Log{"shown:draw"}));

    stepTree(root);
    log.clear();
    root.draw();
    // Drawing goes back to front, the reverse of the order for keys: shown was added first and is
    // drawn first, so that later windows cover it.
    EXPECT_EQ(log, (Log{"shown:draw", "late:draw"}));

    // Showing a shown window runs no hook.
    log.clear();
    late.setVisible(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowInputTest, ATooltipShowsOnceTheHoverOutlastsItsDelayAndGoesWhenThePointerLeaves)
{
    Manager* manager = Manager::getInstance();
    Window* root = manager->getRoot();
    Window button;
    manager->addWindow(&button);
    place(button, 100, 100, 200, 50);
    button.setTooltip(true, "Eat smaller fish");
    // The button needs its rectangle from an update before a move can hit it.
    step();

    root->mouseMove(150, 110, 0, true);
    // Each step is 0.016 s, so the button's unchanged default delay has to end between step 43 and
    // step 44.
    step(43); // 0.688 s
    EXPECT_FALSE(button.isTooltipShowing());
    EXPECT_FALSE(manager->getTooltip()->isVisible());
    step(); // 0.704 s
    EXPECT_TRUE(button.isTooltipShowing());
    EXPECT_TRUE(manager->getTooltip()->isVisible());
    EXPECT_EQ(manager->getTooltip()->getText(), "Eat smaller fish");
    EXPECT_EQ(manager->getTooltip()->getLeft(), 150) << "where the pointer was";
    // The hint stands 35 pixels below the pointer, at its x.
    EXPECT_EQ(manager->getTooltip()->getTop(), 110 + 35);

    // Far outside the button's 100..300 by 100..150, so the hover ends.
    root->mouseMove(700, 500, 0, true);
    step();
    EXPECT_FALSE(button.isTooltipShowing());
    EXPECT_FALSE(manager->getTooltip()->isVisible());
    root->removeChild(&button);
}

TEST_F(WindowInputTest, APressTimesItselfAndAnEnterWithAButtonHeldStartsNoHint)
{
    Window root;
    root.setSize(800, 600);
    Window child;
    root.addChild(&child);
    child.setTooltip(true, "hint");
    // Without a delay, a hover that had started would show its hint by the next update. That makes
    // the check below mean something.
    child.setTooltipDelay(0.0);
    root.mouseDown(10, 10, 1);
    stepTree(root, 3);
    // Three updates of 0.016 s. The time is a sum of fractions, hence the tolerance.
    EXPECT_NEAR(child.getPressTime(), 0.048, 1e-9);

    child.mouseEnter(10, 10, true);
    stepTree(root);
    EXPECT_FALSE(child.isTooltipShowing());
    // The release also sets the press time back to zero.
    root.mouseUp(10, 10, 1);
    EXPECT_FALSE(child.isPressed());
    EXPECT_DOUBLE_EQ(child.getPressTime(), 0.0);
}

} // namespace
