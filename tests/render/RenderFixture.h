/*
 * Shared set-up for tests that follow a MeshRenderer into the render world: Part makes a node
 * carrying one in the active scene, and BatchOf goes from its batchIndex back to the batch that
 * holds it. GoogleTest builds a new fixture, and with it a new engine, for each test.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/Registration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/services/Services.h"

// An engine with a 540x960 screen and helpers to place primitives.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::Services::InstallMemory();
    pm::RegisterPlatformComponents();
    engine.input().SetScreenSize(540, 960);
  }

  pm::MeshRenderer* Part(pm::MeshKind mesh, pm::Vector3 pos, pm::Vector4 color = {1, 0, 0, 1},
                         pm::Node* parent = nullptr) {
    pm::Node* n = engine.activeScene().CreateNode("Part", parent);
    n->SetLocalPosition(pos);
    auto* r = n->AddComponent<pm::MeshRenderer>();
    r->SetMesh(mesh);
    r->SetColor(color);
    return r;
  }
  pm::RenderWorld& world() { return engine.GetSystem<pm::RenderWorld>(); }
  // Needs a renderer that is in a batch: batchIndex is -1 once it is disabled.
  const pm::RenderBatch& BatchOf(const pm::MeshRenderer* r) { return world().batches()[r->batchIndex()]; }

  pm::Engine engine;
};
