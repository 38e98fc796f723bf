/*
 * Gives a test a randomly named folder under the system temp directory for one object's lifetime.
 */
#pragma once
#include <filesystem>
#include <random>
#include <string>

// A fresh folder removed when the test ends.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("panmire-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};
