#pragma once
// The outside services played by tests/net/fake_services.py on 127.0.0.1: the
// test starts it, changes its answers and reads what reached it over plain
// blocking HTTP (libcurl's easy interface, apart from the game's requests).
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

class FakeServices {
 public:
  // Starts the server on `port` (0: any free one).
  explicit FakeServices(int port = 0) { Start(port); }
  ~FakeServices() { Stop(); }
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  int port() const { return port_; }
  bool running() const { return pid_ > 0; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  void Start(int port) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      std::string script = std::string(PANMIRE_TEST_DATA) + "/net/fake_services.py";
      std::string p = std::to_string(port);
      execlp("python3", "python3", script.c_str(), "--port", p.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    char line[64] = {};
    if (f && std::fgets(line, sizeof line, f)) std::sscanf(line, "PORT %d", &port_);
    if (f) std::fclose(f);
    ASSERT_GT(port_, 0) << "the fake services did not start (is python3 installed?)";
  }

  // Ends the server: its port refuses connections until Start again.
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

  // How `path` answers from now on ({"status": 200, "body": "..."}, see fake_services.py).
  void Set(const std::string& path, nlohmann::json spec) {
    spec["path"] = path;
    Call("POST", "/_set", spec.dump());
  }
  void Serve(const std::string& path, const nlohmann::json& document, int status = 200) {
    Set(path, {{"status", status}, {"body", document.dump()}});
  }
  // Every batch the collector took, in arrival order.
  nlohmann::json Collected() { return nlohmann::json::parse(Call("GET", "/_collected", "")); }
  // Every event the collector took, batch after batch.
  nlohmann::json CollectedEvents() {
    nlohmann::json all = nlohmann::json::array();
    for (auto& batch : Collected())
      for (auto& e : batch["events"]) all.push_back(e);
    return all;
  }
  nlohmann::json Requests() { return nlohmann::json::parse(Call("GET", "/_requests", "")); }
  void Reset() { Call("POST", "/_reset", ""); }

 private:
  static size_t Append(char* d, size_t s, size_t n, void* out) {
    static_cast<std::string*>(out)->append(d, s * n);
    return s * n;
  }
  std::string Call(const std::string& method, const std::string& path, const std::string& body) {
    std::string out;
    CURL* c = curl_easy_init();
    std::string url = Url(path);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &out);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    if (method == "POST") {
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
      curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, body.c_str());
    }
    CURLcode rc = curl_easy_perform(c);
    curl_easy_cleanup(c);
    EXPECT_EQ(rc, CURLE_OK) << "fake services " << path << ": " << curl_easy_strerror(rc);
    return out;
  }

  pid_t pid_ = 0;
  int port_ = 0;
};
