/*
 * Runs the game in a GLFW window in real time. RunWindow opens the window with its GL ES 3
 * context, sets up the renderer, registers hooks that join the engine and services to the window,
 * and starts the game's state. It then loops over events, fixed steps, drawing and the buffer
 * swap. The GLFW callbacks find the shared WindowInput through the window's user pointer and push
 * touches, keys and sizes into the engine's input. Failures before the loop return 2; after it,
 * the status comes from Finish.
 */
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "desktop/DesktopShells.h"
#include "desktop/GlDriver.h"
#include "desktop/Screenshots.h"
#include "desktop/SystemBrowser.h"
#include "headless/Runner.h"
#include "headless/ShellKeys.h"
#include "platform/audio/AudioOutput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "platform/services/AppFocus.h"
#include "platform/services/Services.h"

namespace panmire {
namespace {

// Mouse as one finger, WASD and the arrows as the joystick's keys.
struct WindowInput {
  Runner* runner = nullptr;
  // Set on a left press and cleared on release; cursor moves are passed on just while it is set,
  // so hovering is no touch.
  bool held = false;
  ShellKeys keys;
  // In pixels, kept current by OnFramebufferSize; both ToScreen and the renderer rely on it.
  int fbWidth = 0, fbHeight = 0;

  // GLFW gives the cursor in window units with y down; the result is in framebuffer pixels with y
  // up. With an 800x600 window on a 1600x1200 framebuffer, (100, 50) becomes (200, 1100).
  pm::Vector2 ToScreen(GLFWwindow* w, double x, double y) const {
    int ww = 1, wh = 1;
    glfwGetWindowSize(w, &ww, &wh);
    // The max with 1 avoids a division by zero when the window has no size.
    float sx = static_cast<float>(fbWidth) / std::max(ww, 1), sy = static_cast<float>(fbHeight) / std::max(wh, 1);
    return {static_cast<float>(x) * sx, static_cast<float>(fbHeight) - static_cast<float>(y) * sy};
  }
};

// GLFW's key as named by the shells' key table (ShellKeys).
const char* KeyCode(int key) {
  switch (key) {
    case GLFW_KEY_W: return "KeyW";
    case GLFW_KEY_A: return "KeyA";
    case GLFW_KEY_S: return "KeyS";
    case GLFW_KEY_D: return "KeyD";
    case GLFW_KEY_UP: return "ArrowUp";
    case GLFW_KEY_LEFT: return "ArrowLeft";
    case GLFW_KEY_DOWN: return "ArrowDown";
    case GLFW_KEY_RIGHT: return "ArrowRight";
    default: return "";
  }
}

// Valid once RunWindow has set the user pointer, which it does before installing the callbacks.
WindowInput* From(GLFWwindow* w) { return static_cast<WindowInput*>(glfwGetWindowUserPointer(w)); }

// The window losing focus is the game leaving the foreground.
void OnFocus(GLFWwindow*, int focused) { pm::AppFocus::Set(focused == GLFW_TRUE); }

void OnMouseButton(GLFWwindow* w, int button, int action, int) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  WindowInput* in = From(w);
  double x, y;
  glfwGetCursorPos(w, &x, &y);
  in->held = action == GLFW_PRESS;
  in->runner->engine().input().PushPointer(in->held ? pm::PointerPhase::Down : pm::PointerPhase::Up,
                                           in->ToScreen(w, x, y));
}

void OnCursor(GLFWwindow* w, double x, double y) {
  WindowInput* in = From(w);
  if (in->held) in->runner->engine().input().PushPointer(pm::PointerPhase::Move, in->ToScreen(w, x, y));
}

void OnKey(GLFWwindow* w, int key, int, int action, int) {
  // A held key is one press until its release; letting repeats through would read as releases,
  // since the next test is for GLFW_PRESS.
  if (action == GLFW_REPEAT) return;
  WindowInput* in = From(w);
  in->keys.Set(KeyCode(key), action == GLFW_PRESS, in->runner->engine().input());
}

void OnFramebufferSize(GLFWwindow* w, int width, int height) {
  WindowInput* in = From(w);
  in->fbWidth = width;
  in->fbHeight = height;
  in->runner->engine().input().SetScreenSize(width, height);
}

GLFWwindow* OpenWindow(int width, int height, std::string& error) {
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_SAMPLES, 4);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  GLFWwindow* w = glfwCreateWindow(width, height, "Panmire", nullptr, nullptr);
  if (!w) {
    // Some drivers only give GL ES contexts through EGL.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    // The other hints stay set between the two attempts, so just the way the context is made
    // changes.
    w = glfwCreateWindow(width, height, "Panmire", nullptr, nullptr);
  }
  if (!w) {
    const char* why = nullptr;
    glfwGetError(&why);
    error = std::string("cannot open a GL ES 3 window") + (why ? std::string(": ") + why : "");
  }
  return w;
}

}  // namespace

int RunWindow(Runner& runner) {
  const Options& o = runner.options();
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::cerr << "panmire: --window needs a display (DISPLAY or WAYLAND_DISPLAY is not set); "
                 "use --offscreen WxH or --headless\n";
    return 2;
  }
  KeepGlDriverLoaded();
  // A failed glfwInit cleans up after itself, so this path returns without glfwTerminate, unlike
  // the one for a failed window.
  if (!glfwInit()) {
    const char* why = nullptr;
    glfwGetError(&why);
    std::cerr << "panmire: --window: cannot start GLFW" << (why ? std::string(": ") + why : "") << "\n";
    return 2;
  }
  std::string error;
  GLFWwindow* window = OpenWindow(o.width, o.height, error);
  if (!window) {
    std::cerr << "panmire: --window: " << error << "\n";
    glfwTerminate();
    return 2;
  }
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);
  int status = 0;
  {
    // The renderer sits in its own block so that it is destroyed while the window's context still
    // exists, before glfwDestroyWindow.
    pm::Renderer renderer;
    if (!renderer.Init(error)) {
      std::cerr << "panmire: --window: " << error << "\n";
      status = 2;
    } else {
      WindowInput input;
      input.runner = &runner;
      glfwGetFramebufferSize(window, &input.fbWidth, &input.fbHeight);
      glfwSetWindowUserPointer(window, &input);
      // A restart makes a new engine: it gets the window's size and keys again.
      runner.onProcessStart.push_back(
          [&input](Runner& r) { r.engine().input().SetScreenSize(input.fbWidth, input.fbHeight); });
      // Outside pages open in the system browser.
      runner.onProcessStart.push_back([](Runner&) {
        // Forwarding is set up just when the service is the recording kind; with another kind the
        // cast gives null and nothing changes.
        if (auto* links = dynamic_cast<pm::RecordingExternalLinks*>(pm::Services::Get().externalLinks.get()))
          links->forward = [](const std::string& url) { OpenInSystemBrowser(url); };
      });
      input.keys.Attach(runner);
      // The progress codes go through the desktop's clipboard.
      runner.onProcessStart.push_back([window](Runner&) {
        pm::Clipboard& clipboard = *pm::Services::Get().clipboard;
        clipboard.writeTo = [window](const std::string& text) {
          glfwSetClipboardString(window, text.c_str());
          return true;
        };
        clipboard.readFrom = [window](pm::Clipboard::Answer answer) {
          // GLFW owns the returned text, so it is copied into a string before being handed on;
          // null, meaning no readable text, becomes an empty optional.
          const char* text = glfwGetClipboardString(window);
          answer(text ? std::optional<std::string>(text) : std::nullopt);
        };
      });
      pm::AudioOutput audio(pm::AudioOutput::Kind::Device);
      Screenshots shots;
      shots.Attach(runner);
      runner.StartProcessState();
      glfwSetMouseButtonCallback(window, OnMouseButton);
      glfwSetCursorPosCallback(window, OnCursor);
      glfwSetKeyCallback(window, OnKey);
      glfwSetFramebufferSizeCallback(window, OnFramebufferSize);
      glfwSetWindowFocusCallback(window, OnFocus);

      // At speed 1 or 2 a pass may run 4 steps, at speed 10 it may run 20, so fast runs are not
      // held back by the cap.
      const int maxSteps = std::max(4, static_cast<int>(o.speed * 2));
      // The clock is first read after the game has started, so loading time is not owed. One
      // interval is owed from the outset, so the first pass has a step to run before it draws.
      double last = glfwGetTime(), owed = runner.frameInterval();
      bool running = true;
      while (running && !glfwWindowShouldClose(window)) {
        glfwPollEvents();
        const double interval = runner.frameInterval();
        double now = glfwGetTime();
        // Game time owed grows by real time times the speed and is paid in whole intervals; the
        // remainder carries over. At speed 1 with an interval of 1/60 s, a half-second stall owes
        // about 30 steps: 4 run and the rest are dropped.
        owed += (now - last) * o.speed;
        last = now;
        for (int steps = 0; owed >= interval && running; ++steps) {
          if (steps == maxSteps) {
            owed = 0;  // too slow to keep up: let time slip rather than spiral
            break;
          }
          running = runner.Frame(static_cast<float>(interval));
          owed -= interval;
        }
        renderer.Render(input.fbWidth, input.fbHeight, 0);
        if (shots.pending()) {
          // The capture reads the window's own framebuffer and must come before the swap, after
          // which the back buffer's contents are undefined.
          glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
          shots.Capture(runner, input.fbWidth, input.fbHeight);
        }
        // Checked after the capture, so a screenshot that could not be written ends the loop in
        // this same pass.
        if (runner.failed()) running = false;
        glfwSwapBuffers(window);
      }
      status = runner.Finish();
    }
  }
  glfwDestroyWindow(window);
  glfwTerminate();
  return status;
}

}  // namespace panmire
