/*
 * Test component that turns each engine callback into a journal line, so that probes sharing one
 * journal reveal the order of calls across nodes.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Node.h"

// Records every callback it receives into a shared journal as "name:Callback".
class Probe : public pm::Component {
 public:
  Probe(std::vector<std::string>* journal, std::string name) : log(journal), id(std::move(name)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (logSteps) Note("FixedUpdate");
  }
  void Update() override {
    if (logSteps) Note("Update");
    // Runs after the note, so whatever the hook causes is journaled after this Update.
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (logSteps) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  // Borrowed, and written as late as OnDestroy, so the journal must outlive the probe.
  std::vector<std::string>* log;
  std::string id;
  bool logSteps = true;
  std::function<void()> onUpdate;

 private:
  void Note(const char* what) { log->push_back(id + ":" + what); }
};
