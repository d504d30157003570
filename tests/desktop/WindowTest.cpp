/*
 * Drives a window through SDL's event queue and checks the frame input that pump returns. The
 * helpers push made-up key, mouse and finger events, which take effect at the next pump, so
 * whatever is pushed between two pumps forms one frame. Presses, quit requests and resizes last
 * one frame, while held keys and touches carry over. Mouse positions go in as pixels from the top
 * and fingers as fractions of the window; both come out as pixels from the bottom. The locale test
 * stands apart and needs no window.
 */
#include "desktop/Locale.h"
#include "desktop/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

using desktop::Key;
using desktop::TouchPhase;

namespace {

// An offscreen window fed with events pushed into SDL's queue, so the event
// pump's rules are checked without a display.
class WindowEvents : public ::testing::Test {
protected:
  void SetUp() override {
    // Must come before the window opens, because SDL picks its video driver when video starts. The
    // 1 replaces a value already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    window = desktop::Window::open(options, error);
    // A fatal failure in SetUp keeps the test body from running, so the tests use window without
    // checking it.
    ASSERT_TRUE(window) << error;
    window->pump();  // drop the start-up events
  }

  void key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&e);
  }
  // The button is always the left one. A which of 0 stands for an ordinary mouse;
  // SDL_TOUCH_MOUSEID marks a click SDL made from a touch.
  void button(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  void motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  // x and y run from 0 to 1 across the window, as SDL reports fingers, not in pixels.
  void finger(Uint32 type, SDL_TouchID device, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }

  // Kept at the defaults, which the tests expect to give 1280 by 720.
  desktop::WindowOptions options;
  std::unique_ptr<desktop::Window> window;
};

}  // namespace

TEST_F(WindowEvents, OpensA1280x720CoreContextWithoutADisplay) {
  EXPECT_EQ(window->videoDriver(), "offscreen");
  EXPECT_EQ(window->drawableSize(), glm::ivec2(1280, 720));
  EXPECT_EQ(window->input().size, glm::ivec2(1280, 720));
  // epoxy counts ten times the major version plus the minor, so 33 is OpenGL 3.3.
  EXPECT_GE(epoxy_gl_version(), 33);
  EXPECT_TRUE(epoxy_is_desktop_gl());
  EXPECT_FALSE(window->glRenderer().empty());
}

TEST_F(WindowEvents, KeysArePressedHeldAndReleasedOncePerFrame) {
  key(SDL_KEYDOWN, SDLK_a);
  key(SDL_KEYDOWN, SDLK_F3);
  key(SDL_KEYDOWN, SDLK_PRINTSCREEN);  // not a game key: ignored
  auto in = window->pump();
  EXPECT_TRUE(in.pressed.has(Key::A));
  EXPECT_TRUE(in.held.has(Key::A));
  EXPECT_TRUE(in.pressed.has(Key::F3));
  // Three keys went down but only two count, which shows the third was dropped.
  EXPECT_EQ(in.pressed.count(), 2u);
  EXPECT_FALSE(in.quitRequested);

  key(SDL_KEYDOWN, SDLK_a, true);  // auto-repeat is not a new press
  in = window->pump();
  EXPECT_FALSE(in.pressed.has(Key::A));
  EXPECT_TRUE(in.held.has(Key::A));

  key(SDL_KEYUP, SDLK_a);
  key(SDL_KEYDOWN, SDLK_SPACE);
  key(SDL_KEYUP, SDLK_SPACE);  // down and up in one frame: both seen
  in = window->pump();
  EXPECT_TRUE(in.released.has(Key::A));
  EXPECT_FALSE(in.held.has(Key::A));
  EXPECT_TRUE(in.pressed.has(Key::Space));
  EXPECT_TRUE(in.released.has(Key::Space));
  EXPECT_FALSE(in.held.has(Key::Space));

  // Losing focus lets go of everything still held.
  SDL_Event focus{};
  // F3 went down in the first frame and never came up, so it is the key still held here.
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&focus);
  in = window->pump();
  EXPECT_TRUE(in.released.has(Key::F3));
  EXPECT_TRUE(in.held.empty());
}

TEST_F(WindowEvents, EscapeAndClosingRequestQuit) {
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  EXPECT_TRUE(window->pump().quitRequested);
  EXPECT_FALSE(window->pump().quitRequested);  // a request lasts one frame

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_TRUE(window->pump().quitRequested);
}

TEST_F(WindowEvents, MouseActsAsATouchMeasuredFromTheBottom) {
  motion(40, 50);  // hovering is no touch
  auto in = window->pump();
  EXPECT_TRUE(in.touches.empty());
  // 720 - 50 = 670.
  EXPECT_EQ(in.mousePosition, glm::vec2(40, 670));

  button(SDL_MOUSEBUTTONDOWN, 100, 20);
  in = window->pump();
  ASSERT_EQ(in.touches.size(), 1u);
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(in.touches[0].position, glm::vec2(100, 700));
  EXPECT_TRUE(in.touches[0].fromMouse);

  motion(110, 25);  // drag down and right
  in = window->pump();
  ASSERT_EQ(in.touches.size(), 1u);
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Moved);
  // Moving down the screen lowers y: 700 becomes 695, hence -5.
  EXPECT_EQ(in.touches[0].deltaPosition, glm::vec2(10, -5));

  in = window->pump();  // held still
  ASSERT_EQ(in.touches.size(), 1u);
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Stationary);

  button(SDL_MOUSEBUTTONUP, 110, 25);
  in = window->pump();
  ASSERT_EQ(in.touches.size(), 1u);
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(window->pump().touches.empty());
}

TEST_F(WindowEvents, AClickArrivingAlsoAsATouchCountsOnce) {
  // With SDL_HINT_MOUSE_TOUCH_EVENTS=1 SDL repeats the click as a finger of the mouse's touch device.
  button(SDL_MOUSEBUTTONDOWN, 200, 100);
  // The same point as the click, given as fractions of the window.
  finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 200.0f / 1280, 100.0f / 720);
  auto in = window->pump();
  ASSERT_EQ(in.touches.size(), 1u);
  EXPECT_TRUE(in.touches[0].fromMouse);

  // A real finger, and the mouse click SDL may make of it: one touch, the finger's.
  button(SDL_MOUSEBUTTONUP, 200, 100);
  finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 200.0f / 1280, 100.0f / 720);
  // The first pump reports the mouse touch as Ended and the second clears it away, so the next
  // frame holds only the new finger.
  window->pump();
  window->pump();
  finger(SDL_FINGERDOWN, 5, 3, 0.25f, 0.25f);
  button(SDL_MOUSEBUTTONDOWN, 320, 180, SDL_TOUCH_MOUSEID);
  in = window->pump();
  ASSERT_EQ(in.touches.size(), 1u);
  EXPECT_FALSE(in.touches[0].fromMouse);
  // 0.25 * 1280 = 320 across, and 720 - 0.25 * 720 = 540 from the bottom.
  EXPECT_EQ(in.touches[0].position, glm::vec2(320, 540));
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Began);
}

TEST(Locale, CLocaleMeansEnglish) {
  setenv("LANG", "C.UTF-8", 1);
  // These variables outrank LANG, so one left over from the machine would decide the answer. The
  // changes stay in place for the rest of the process.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANGUAGE");
  EXPECT_EQ(desktop::preferredLanguage(), "en");
  setenv("LANG", "ru_RU.UTF-8", 1);
  EXPECT_EQ(desktop::preferredLanguage(), "ru");
  setenv("LANG", "zh_CN.UTF-8", 1);
  // The full locale keeps its region, joined by a hyphen, and drops the encoding;
  // preferredLanguage above gives only the part before the underscore.
  EXPECT_EQ(desktop::preferredLocale(), "zh-CN");
}

TEST_F(WindowEvents, ResizingReportsTheNewDrawableSize) {
  // No event is pushed by hand: the size changes through SDL itself and the next pump has to
  // notice.
  SDL_SetWindowSize(window->sdlWindow(), 800, 600);
  const auto& in = window->pump();
  EXPECT_TRUE(in.resized);
  EXPECT_EQ(in.size, glm::ivec2(800, 600));
  EXPECT_EQ(window->drawableSize(), glm::ivec2(800, 600));
  EXPECT_FALSE(window->pump().resized);
}
