// The web build: WebGL 2 through emscripten/html5.h, touch and mouse as one
// finger, saves kept in IndexedDB, sound through OpenAL over WebAudio.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "headless/Runner.h"
#include "headless/ShellKeys.h"
#include "platform/audio/AudioOutput.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Renderer.h"
#include "platform/services/AppFocus.h"
#include "platform/services/Haptics.h"
#include "platform/services/Services.h"
#include "web/WebAdNetwork.h"
#include "web/WebStore.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kSaveFlushSeconds = 2.0;
constexpr double kMaxPixelRatio = 2.0;
constexpr const char* kRecordingFile = "/session.panmire-recording";

struct WebApp {
  std::unique_ptr<panmire::Runner> runner;
  std::unique_ptr<pm::Renderer> renderer;
  std::unique_ptr<pm::AudioOutput> audio;
  int width = 0, height = 0;
  double cssScale = 1;     // drawing-buffer pixels per CSS pixel
  pm::Input::Insets safe;  // the page's safe area, in drawing-buffer pixels
  bool mouseHeld = false;
  int touchId = -1;
  panmire::ShellKeys keys;
  double last = 0, owed = 0, lastFlush = 0;
  int shownLoad = 0;  // the scene load of the last frame drawn (SceneManager::loadCount)
  bool stopped = false;
};

// Null until panmire_start runs. The callbacks use it unchecked, so they must be registered only
// after the runner exists.
WebApp* g_app = nullptr;

// Copies the in-memory file system to IndexedDB (the false argument means outward). The copy is
// asynchronous, so a flag on Module drops a call made while one is still running; during play the
// next periodic flush picks up what it missed.
void FlushSaves() {
  EM_ASM({
    if (Module.panmireSyncing) return;
    Module.panmireSyncing = true;
    FS.syncfs(
        false, function(err) {
          Module.panmireSyncing = false;
          if (err) console.warn('panmire: saves could not be stored: ' + err);
        });
  });
}

void Fail(const std::string& why) {
  EM_ASM(
      {
        if (Module.panmireFail) Module.panmireFail(UTF8ToString($0));
      },
      why.c_str());
}

// A query parameter of the page's address; false when it has none.
bool PageParameter(const char* name, std::string& out) {
  int n = EM_ASM_INT(
      {
        var v = new URLSearchParams(window.location.search).get(UTF8ToString($0));
        return v == null ? -1 : lengthBytesUTF8(v);
      },
      name);
  if (n < 0) return false;
  out.assign(static_cast<size_t>(n) + 1, '\0');
  EM_ASM({ stringToUTF8(new URLSearchParams(window.location.search).get(UTF8ToString($0)), $1, $2); }, name, out.data(),
         n + 1);
  out.resize(static_cast<size_t>(n));
  return true;
}

// The page's query parameters that stand for the command line's options of
// the same names (?remote-url=...&analytics-url=...&sheet-url=...), checked
// the same way.
std::vector<std::string> PageOptions() {
  std::vector<std::string> args;
  for (const char* name : {"remote-url", "analytics-url", "sheet-url"}) {
    std::string value;
    if (!PageParameter(name, value)) continue;
    args.push_back(std::string("--") + name);
    args.push_back(value);
  }
  return args;
}

// The page's safe-area inset on one side (0 left, 1 top, 2 right, 3 bottom),
// in CSS pixels: what a notch or the system's bars hide of a page that
// covers the whole display (viewport-fit=cover). The page measures it.
double SafeInset(int side) {
  return EM_ASM_DOUBLE({ return window.panmireSafeInset ? window.panmireSafeInset($0) : 0; }, side);
}

// Canvas fills the page (CSS); its drawing buffer follows at the device pixel ratio.
void FitCanvas(WebApp& app) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
  int w = std::max(16, static_cast<int>(std::lround(cssW * ratio)));
  int h = std::max(16, static_cast<int>(std::lround(cssH * ratio)));
  app.cssScale = cssW > 0 ? w / cssW : 1;
  const float k = static_cast<float>(app.cssScale);
  pm::Input::Insets safe{static_cast<float>(SafeInset(0)) * k, static_cast<float>(SafeInset(1)) * k,
                         static_cast<float>(SafeInset(2)) * k, static_cast<float>(SafeInset(3)) * k};
  app.safe = safe;
  if (pm::Engine* e = pm::Engine::Current()) e->input().SetSafeArea(safe);
  if (w == app.width && h == app.height) return;
  app.width = w;
  app.height = h;
  emscripten_set_canvas_element_size(kCanvas, w, h);
  if (pm::Engine* e = pm::Engine::Current()) e->input().SetScreenSize(w, h);
}

// Scales to buffer pixels and flips y, since CSS counts down from the top and the game up from the
// bottom. With a height of 600 and a scale of 2, CSS y 100 becomes 400.
pm::Vector2 ToScreen(const WebApp& app, double cssX, double cssY) {
  return {static_cast<float>(cssX * app.cssScale), static_cast<float>(app.height - cssY * app.cssScale)};
}

void Push(pm::PointerPhase phase, pm::Vector2 p) { g_app->runner->engine().input().PushPointer(phase, p); }

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  WebApp& app = *g_app;
  if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  double x = e->targetX, y = e->targetY;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    app.mouseHeld = true;
    Push(pm::PointerPhase::Down, ToScreen(app, x, y));
  } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && app.mouseHeld) {
    Push(pm::PointerPhase::Move, ToScreen(app, x, y));
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && app.mouseHeld) {
    app.mouseHeld = false;
    Push(pm::PointerPhase::Up, ToScreen(app, x, y));
  }
  return EM_TRUE;
}

// The first finger down is the pointer; others are ignored until it lifts.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  WebApp& app = *g_app;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The event also lists fingers that did not move or lift; only the changed ones matter here.
    if (!t.isChanged) continue;
    pm::Vector2 p = ToScreen(app, t.targetX, t.targetY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && app.touchId < 0) {
      app.touchId = t.identifier;
      Push(pm::PointerPhase::Down, p);
    } else if (t.identifier == app.touchId) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        Push(pm::PointerPhase::Move, p);
      } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        Push(pm::PointerPhase::Up, p);
        // Released on cancel as well as on a normal end, otherwise no later finger could become
        // the pointer.
        app.touchId = -1;
      }
    }
  }
  return EM_TRUE;  // no scrolling or zooming of the page
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  // Returning true suppresses the browser's default action, so keys that Set turns down keep their
  // usual effect on the page.
  return g_app->keys.Set(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, g_app->runner->engine().input()) ? EM_TRUE
                                                                                                     : EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  FitCanvas(*g_app);
  return EM_FALSE;
}

// The page hidden is the game leaving the foreground (it may not come back):
// the record is saved and then stored in IndexedDB.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  pm::AppFocus::Set(!e->hidden);
  if (e->hidden) FlushSaves();
  return EM_FALSE;
}

void VibrateFor(pm::HapticPulse kind) {
  int ms = kind == pm::HapticPulse::SoftImpact ? 25 : kind == pm::HapticPulse::LightImpact ? 15 : 8;
  EM_ASM(
      {
        if (navigator.vibrate) navigator.vibrate($0);
      },
      ms);
}

// Outside pages open in a new tab.
void HookPage(panmire::Runner&) {
  auto& svc = pm::Services::Get();
  if (auto* links = dynamic_cast<pm::RecordingExternalLinks*>(svc.externalLinks.get()))
    links->forward = [](const std::string& url) {
      EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
    };
  // Purchases go through the page's store provider.
  svc.store = std::make_unique<WebStore>();
}

void HookHaptics(panmire::Runner&) {
  if (auto* h = dynamic_cast<pm::RecordingHaptics*>(pm::Services::Get().haptics.get())) h->forward = VibrateFor;
}

// The browser's clipboard. Writing falls back to a box showing the code when
// the page may not write (no permission, an old browser); reading, which the
// browser may first ask the player about, falls back to a box to paste into.
std::map<int, pm::Clipboard::Answer>& ClipboardAnswers() {
  static std::map<int, pm::Clipboard::Answer> answers;
  return answers;
}

EM_JS(void, WriteClipboard, (const char* text), {
  var code = UTF8ToString(text);
  var ask = function() { window.prompt('Copy your progress code:', code); };
  if (navigator.clipboard && navigator.clipboard.writeText)
    navigator.clipboard.writeText(code).catch(ask);
  else
    ask();
});

EM_JS(void, ReadClipboard, (int id), {
  var answer = function(text) {
    var has = text != null;
    var s = has ? String(text) : '';
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    Module._panmire_clipboard_answer(id, p, has ? 1 : 0);
    _free(p);
  };
  var ask = function() { answer(window.prompt('Paste your progress code:', '')); };
  if (navigator.clipboard && navigator.clipboard.readText)
    navigator.clipboard.readText().then(answer, ask);
  else
    ask();
});

void HookClipboard(panmire::Runner&) {
  pm::Clipboard& clipboard = *pm::Services::Get().clipboard;
  clipboard.writeTo = [](const std::string& text) {
    WriteClipboard(text.c_str());
    return true;
  };
  clipboard.readFrom = [](pm::Clipboard::Answer answer) {
    static int next = 0;
    ClipboardAnswers()[++next] = std::move(answer);
    ReadClipboard(next);
  };
}

// The page hears of every scene's first drawn frame (the first one hides its
// loading bar; the browser test reads the times).
void NoteSceneShown(WebApp& app) {
  pm::SceneManager& scenes = app.runner->engine().scenes();
  const pm::Scene* scene = scenes.activeScene();
  // Compares load counts rather than names, so loading the same scene again is reported too.
  if (!scene || scenes.loadCount() == app.shownLoad) return;
  app.shownLoad = scenes.loadCount();
  EM_ASM(
      {
        if (Module.panmireSceneShown) Module.panmireSceneShown(UTF8ToString($0));
      },
      scene->name().c_str());
}

void Tick(void*) {
  WebApp& app = *g_app;
  if (app.stopped) return;
  FitCanvas(app);
  const double now = emscripten_get_now() / 1000.0;
  const double interval = app.runner->frameInterval();
  // Game time advances in fixed steps. With an interval of 0.02 s and 0.05 s passed, two steps run
  // and 0.01 s is carried to the next tick.
  app.owed += now - app.last;
  app.last = now;
  for (int steps = 0; app.owed >= interval; ++steps) {
    // At most four steps run per tick; whatever is still owed is then dropped.
    if (steps == 4) {
      app.owed = 0;  // a slow device lets time slip rather than spiral
      break;
    }
    if (!app.runner->Frame(static_cast<float>(interval))) {
      // The runner has ended, by failure or normally. Nothing more is drawn, and one last flush
      // stores what was written since the previous one.
      app.stopped = true;
      if (app.runner->failed()) Fail(app.runner->error());
      emscripten_cancel_main_loop();
      FlushSaves();
      return;
    }
    app.owed -= interval;
  }
  // Emptied once per tick so that recorded pulses do not pile up over a long session.
  if (auto* h = dynamic_cast<pm::RecordingHaptics*>(pm::Services::Get().haptics.get())) h->pulses.clear();
  app.renderer->Render(app.width, app.height, 0);
  NoteSceneShown(app);
  if (now - app.lastFlush > kSaveFlushSeconds) {
    app.lastFlush = now;
    FlushSaves();
  }
}

}  // namespace

extern "C" {

// Called by the page once the saves are loaded from IndexedDB.
EMSCRIPTEN_KEEPALIVE void panmire_start() {
  g_app = new WebApp();
  WebApp& app = *g_app;
  FitCanvas(app);

  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.antialias = EM_TRUE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context(kCanvas, &attrs);
  if (gl <= 0 || emscripten_webgl_make_context_current(gl) != EMSCRIPTEN_RESULT_SUCCESS) {
    Fail("this browser has no WebGL 2");
    return;
  }
  app.renderer = std::make_unique<pm::Renderer>();
  std::string error;
  if (!app.renderer->Init(error)) {
    Fail(error);
    return;
  }
  app.audio = std::make_unique<pm::AudioOutput>(pm::AudioOutput::Kind::Device);

  panmire::Options options;
  options.mode = panmire::Mode::Window;
  options.saveDir = "/save";
  // The device's language is the browser's first choice.
  options.lang = EM_ASM_INT({
    var l = String((navigator.languages && navigator.languages[0]) || navigator.language || '');
    l = l.toLowerCase();
    return l == 'zh' || l.indexOf('zh-') == 0 || l.indexOf('zh_') == 0 ? 1 : 0;
  })
                     ? "zh"
                     : "en";
  options.width = app.width;
  options.height = app.height;
  if (!panmire::ParseOptions(PageOptions(), options, error)) {
    Fail("the page's address: " + error);
    return;
  }
  // ?record: the session is recorded, for a bug report that replays
  // (window.panmireDownloadRecording() hands it over).
  if (std::string unused; PageParameter("record", unused)) options.record = kRecordingFile;
  app.runner = std::make_unique<panmire::Runner>(options);
  if (!app.runner->Prepare(error)) {
    Fail(error);
    return;
  }
  app.keys.Attach(*app.runner);
  app.runner->onProcessStart.push_back(HookHaptics);
  app.runner->onProcessStart.push_back(HookPage);
  app.runner->onProcessStart.push_back(HookClipboard);
  app.runner->onProcessStart.push_back([](panmire::Runner& r) {
    if (r.recording().recording())
      pm::Services::Get().sessionDownload.offer = [] {
        return EM_ASM_INT({ return window.panmireDownloadRecording && window.panmireDownloadRecording() ? 1 : 0; }) !=
               0;
      };
  });
  // Adverts come from the page's provider.
  app.runner->onProcessStart.push_back(
      [](panmire::Runner&) { pm::Services::Get().adNetwork = std::make_unique<WebAdNetwork>(); });
  app.runner->onProcessStart.push_back([](panmire::Runner& r) {
    r.engine().input().SetScreenSize(g_app->width, g_app->height);
    r.engine().input().SetSafeArea(g_app->safe);
  });
  app.runner->StartProcessState();

  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnResize);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);

  app.last = emscripten_get_now() / 1000.0;
  app.lastFlush = app.last;
  emscripten_set_main_loop_arg(Tick, nullptr, 0, 0);
}

// The clipboard's text (has = 0: none) for the read `id` asked for.
EMSCRIPTEN_KEEPALIVE void panmire_clipboard_answer(int id, const char* text, int has) {
  auto it = ClipboardAnswers().find(id);
  if (it == ClipboardAnswers().end()) return;
  pm::Clipboard::Answer answer = std::move(it->second);
  ClipboardAnswers().erase(it);
  answer(has ? std::optional<std::string>(text) : std::nullopt);
}

// The session's recording up to now (its end so far noted), as the file's
// path; null when the page was not opened with ?record.
EMSCRIPTEN_KEEPALIVE const char* panmire_recording() {
  if (!g_app || !g_app->runner || !g_app->runner->recording().recording()) return nullptr;
  g_app->runner->NoteRecordingEnd();
  return kRecordingFile;
}

// The runner's dump line as JSON (the browser test reads the game state).
EMSCRIPTEN_KEEPALIVE const char* panmire_dump() {
  // Static so that the returned pointer stays valid until the next call.
  static std::string line;
  line = g_app && g_app->runner ? pm::DumpRegistry::Build("web").dump() : "{}";
  return line.c_str();
}

}  // extern "C"

// One tab owns the saves: two tabs on one IndexedDB would each write their
// own progress over the other's every flush, and the last tab closed would
// win. The owner holds a Web Lock for its whole life (the browser lets go
// when the tab goes); another tab says so on its loading screen, reads and
// writes nothing, and starts once the lock is free, from what the owner left.
EM_JS(void, ClaimSavesThenStart, (), {
  function start() {
    // Saves live in IndexedDB; the game starts once they are read back.
    FS.syncfs(
        true, function(err) {
          if (err) console.warn('panmire: saved progress could not be read: ' + err);
          Module._panmire_start();
        });
  }
  var held = function() {
    start();
    return new Promise(function(){});  // never settles: kept until the tab goes
  };
  if (!navigator.locks) {
    console.warn('panmire: this browser cannot keep two tabs from saving over each other; play in one tab only');
    start();
    return;
  }
  var name = 'panmire-saves';
  navigator.locks.request(
      name, {ifAvailable : true}, function(lock) {
        if (lock) return held();
        if (Module.panmireSavesInUse) Module.panmireSavesInUse(true);
        navigator.locks.request(
            name, function() {
              if (Module.panmireSavesInUse) Module.panmireSavesInUse(false);
              return held();
            });
        return null;
      });
});

int main() {
  pm::Resources::SetRoot("/assets");
  EM_ASM({
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
  });
  ClaimSavesThenStart();
  return 0;
}
