// One frame of the renderer's CPU work (syncing moved instances, culling,
// batching, UI building, GL submission) for 2,000 primitive instances and
// 100 UI elements, drawn offscreen (EGL surfaceless). The frame benchmarks
// time the submitting thread's CPU only ("Time" column): with Mesa's
// software GL that still includes the driver's vertex processing and
// binning, which a GPU would do itself. The last one is the same work
// without GL.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "desktop/OffscreenContext.h"
#include "platform/Registration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiPainter.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kW = 540, kH = 960;
constexpr int kInstances = 2000;
constexpr int kUiElements = 100;

struct Scene {
  pm::Engine engine;
  std::vector<pm::Node*> parts;
  std::vector<pm::Text*> texts;

  Scene() {
    pm::Services::InstallMemory();
    pm::RegisterPlatformComponents();
    engine.input().SetScreenSize(kW, kH);
    pm::Scene& s = engine.activeScene();
    pm::Node* cam = s.CreateNode("Camera");
    cam->SetLocalEuler({45, 30, 0});
    cam->SetLocalPosition(-cam->forward() * 30.0f);
    cam->AddComponent<pm::Camera>()->orthographicSize = 12;
    s.CreateNode("Sun")->AddComponent<pm::Light>()->node()->SetLocalEuler({55, 70, 0});
    // A restaurant-sized floor full of small things, some out of view.
    for (int i = 0; i < kInstances; ++i) {
      pm::Node* n = s.CreateNode("Part");
      n->SetLocalPosition({(i % 50) * 0.8f - 20, (i % 3) * 0.3f, (i / 50) * 0.8f - 16});
      n->SetLocalScale({0.5f, 0.6f, 0.5f});
      auto* r = n->AddComponent<pm::MeshRenderer>();
      r->SetMesh(static_cast<pm::MeshKind>(i % pm::kMeshKindCount));
      r->SetColor({(i % 7) / 7.0f, (i % 5) / 5.0f, (i % 3) / 3.0f, 1});
      parts.push_back(n);
    }
    pm::Node* canvas = s.CreateNode("Canvas");
    canvas->AddComponent<pm::Canvas>();
    for (int i = 0; i < kUiElements; ++i) {
      pm::Node* n = canvas->CreateChild("Element");
      auto* rt = n->AddComponent<pm::RectTransform>();
      rt->anchorMin = rt->anchorMax = {0, 0};
      rt->sizeDelta = {180, 60};
      rt->SetAnchoredPosition({100.0f + (i % 5) * 200, 100.0f + (i / 5) * 85});
      if (i % 2 == 0) {
        auto* img = n->AddComponent<pm::Image>();
        img->cornerRadius = 20;
        img->color = {0.2f, 0.2f, 0.2f, 0.8f};
      } else {
        auto* t = n->AddComponent<pm::Text>();
        t->text = "Coins " + std::to_string(i * 37);
        t->fontSize = 40;
        texts.push_back(t);
      }
    }
  }

  // Ten percent of the models move, a label changes: a busy game frame.
  void Animate(int frame) {
    for (size_t i = frame % 10; i < parts.size(); i += 10) {
      pm::Vector3 p = parts[i]->localPosition();
      p.y = 0.3f * ((frame + i) % 7) / 7.0f;
      parts[i]->SetLocalPosition(p);
    }
    texts[frame % texts.size()]->text = "Coins " + std::to_string(frame);
  }
};

// The assets and the baked font of this build.
void UseBuildAssets() {
  static const bool once = [] {
    pm::Resources::SetRoot(PANMIRE_ASSETS);
    pm::Font::AddSearchDir(PANMIRE_FONT_DIR);
    return true;
  }();
  (void)once;
}

struct Gpu {
  panmire::OffscreenContext context;
  std::unique_ptr<pm::Renderer> renderer;
  std::string error;
  bool ok = false;
  Gpu() {
    UseBuildAssets();
    if (!context.Create(kW, kH, error)) return;
    renderer = std::make_unique<pm::Renderer>();
    ok = renderer->Init(error);
  }
};

Gpu& TheGpu() {
  static Gpu g;
  return g;
}

double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void RenderFrames(benchmark::State& state, bool busy) {
  Gpu& gpu = TheGpu();
  if (!gpu.ok || !pm::Font::Default()) {
    state.SkipWithError(gpu.ok ? "no baked font beside the build" : ("no offscreen GL: " + gpu.error).c_str());
    return;
  }
  Scene scene;
  gpu.renderer->Render(kW, kH, gpu.context.drawFramebuffer());
  glFinish();
  int frame = 0;
  for (auto _ : state) {
    // Time on this thread only: llvmpipe rasterizes on its own threads,
    // and waiting for them is the GPU's time, not ours.
    double start = ThreadSeconds();
    if (busy) scene.Animate(++frame);
    gpu.renderer->Render(kW, kH, gpu.context.drawFramebuffer());
    state.SetIterationTime(ThreadSeconds() - start);
    glFinish();
  }
  state.counters["draws"] = gpu.renderer->stats().drawCalls;
  state.counters["instances"] = gpu.renderer->stats().instancesDrawn;
  state.counters["uploadKB"] = gpu.renderer->stats().bytesUploaded / 1024.0;
}

void BM_FrameNothingMoves(benchmark::State& state) { RenderFrames(state, false); }
void BM_FrameTenPercentMove(benchmark::State& state) { RenderFrames(state, true); }

// The same CPU work without any GL: sync, cull every batch, build the UI.
void BM_CpuOnlyTenPercentMove(benchmark::State& state) {
  UseBuildAssets();
  if (!pm::Font::Default()) {
    state.SkipWithError("no baked font beside the build");
    return;
  }
  Scene scene;
  auto& world = scene.engine.GetSystem<pm::RenderWorld>();
  pm::Camera* cam = pm::Camera::main();
  std::vector<pm::InstanceRun> runs;
  std::vector<pm::GlyphQuad> glyphs;
  pm::QuadBatch ui;
  int frame = 0;
  for (auto _ : state) {
    scene.Animate(++frame);
    world.Sync();
    pm::Frustum f = pm::Frustum::FromMatrix(cam->viewProjection());
    size_t visible = 0;
    for (auto& b : world.batches()) {
      pm::RenderWorld::Cull(b, f, 16, runs);
      visible += runs.size();
      b.ClearDirty();
    }
    ui.Clear();
    pm::PaintUi(ui, pm::Font::Default(), kW, kH, glyphs);
    benchmark::DoNotOptimize(visible);
    benchmark::DoNotOptimize(ui.quadCount());
  }
}

}  // namespace

BENCHMARK(BM_FrameNothingMoves)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameTenPercentMove)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CpuOnlyTenPercentMove)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
