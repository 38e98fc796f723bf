#include <gtest/gtest.h>

#include "NetWorld.h"
#include "platform/services/MainLoop.h"

namespace {

using nlohmann::json;
using pm::WebError;

class WebRequestTest : public NetWorld {};

TEST_F(WebRequestTest, AnswersAndFailuresComeBackAsTheyHappened) {
  server.Serve("/ok", {{"LuckNum", 5}});
  server.Set("/broken", {{"status", 500}, {"body", "{\"error\": \"down\"}"}});
  server.Set("/slow", {{"delaySeconds", 3}, {"body", "{}"}});
  server.Set("/loop", {{"redirectTo", "/loop"}});
  server.Set("/moved", {{"redirectTo", "/ok"}});
  server.Set("/toFile", {{"redirectTo", "file:///etc/passwd"}});
  server.Set("/huge", {{"bigBytes", 50 << 20}});
  server.Set("/hugeUnannounced", {{"bigBytes", 50 << 20}, {"noLength", true}});
  server.Set("/junk", {{"body", "\x01\x02 not json at all"}});
  FakeServices closed;
  std::string nobody = closed.Url("/ok");
  closed.Stop();

  struct Case {
    std::string url;
    WebError error;
    int status;
    std::string body;  // "" when not checked
  };
  const Case cases[] = {
      {server.Url("/ok"), WebError::None, 200, R"({"LuckNum":5})"},
      {server.Url("/broken"), WebError::HttpStatus, 500, R"({"error": "down"})"},
      {server.Url("/nowhere"), WebError::HttpStatus, 404, ""},
      {server.Url("/slow"), WebError::Timeout, 0, ""},
      {server.Url("/loop"), WebError::TooManyRedirects, 302, ""},
      {server.Url("/moved"), WebError::None, 200, R"({"LuckNum":5})"},
      {server.Url("/toFile"), WebError::Refused, 302, ""},
      {server.Url("/huge"), WebError::TooLarge, 200, ""},
      {server.Url("/hugeUnannounced"), WebError::TooLarge, 200, ""},
      {server.Url("/junk"), WebError::None, 200, "\x01\x02 not json at all"},
      {nobody, WebError::Network, 0, ""},
      {"file:///etc/passwd", WebError::Refused, 0, ""},
      {"ftp://127.0.0.1/x", WebError::Refused, 0, ""},
      {"http://", WebError::Refused, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    pm::WebRequest r;
    r.url = c.url;
    r.timeoutSeconds = 1;
    r.maxResponseBytes = 1 << 20;
    auto started = std::chrono::steady_clock::now();
    pm::WebResponse got = Fetch(r);
    EXPECT_EQ(got.error, c.error) << got.Describe();
    EXPECT_EQ(got.status, c.status);
    if (!c.body.empty()) {
      EXPECT_EQ(got.body, c.body);
    }
    if (c.error == WebError::TooLarge) {
      EXPECT_TRUE(got.body.empty());
    }
    // Every transfer ends within its time limit (and a little for the frames).
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
  }
  EXPECT_EQ(web().InFlight(), 0u);
}

TEST_F(WebRequestTest, PostSendsTheBodyAndHeadersAndRefusesLineBreaksInHeaders) {
  server.Serve("/echo", json::object());
  pm::WebRequest r;
  r.method = "POST";
  r.url = server.Url("/echo?x=1");
  r.headers = {{"Content-Type", "application/json; charset=utf-8"}, {"Authorization", "Bearer abc"}};
  r.body = R"({"app_id":"a","app_secret":"s"})";
  EXPECT_TRUE(Fetch(r).ok());
  json seen = server.Requests().back();
  EXPECT_EQ(seen["method"], "POST");
  EXPECT_EQ(seen["query"], "x=1");
  EXPECT_EQ(seen["body"], r.body);
  EXPECT_EQ(seen["headers"]["Authorization"], "Bearer abc");
  EXPECT_EQ(seen["headers"]["Content-Type"], "application/json; charset=utf-8");

  size_t before = server.Requests().size();
  for (auto headers : {std::vector<std::pair<std::string, std::string>>{{"Authorization", "Bearer x\r\nX-Evil: 1"}},
                       std::vector<std::pair<std::string, std::string>>{{"X-A\nB", "1"}}}) {
    r.headers = headers;
    EXPECT_EQ(Fetch(r).error, WebError::Refused);
  }
  r.headers.clear();
  r.method = "DELETE";
  EXPECT_EQ(Fetch(r).error, WebError::Refused);
  EXPECT_EQ(server.Requests().size(), before) << "a refused request must not reach the server";
}

TEST_F(WebRequestTest, AnswersNeverArriveInsideTheCallThatStartedThem) {
  server.Serve("/ok", json::object());
  for (bool lockstep : {false, true}) {
    SCOPED_TRACE(lockstep);
    web().lockstep = lockstep;
    int64_t sentIn = engine->time().frameCount, cameIn = -1;
    pm::WebRequest r;
    r.url = server.Url("/ok");
    web().Send(r, [&](pm::WebResponse resp) {
      EXPECT_TRUE(resp.ok());
      cameIn = engine->time().frameCount;
    });
    pm::WebRequest bad;
    bad.url = "gopher://x";
    std::optional<WebError> refused;
    web().Send(bad, [&](pm::WebResponse resp) { refused = resp.error; });
    EXPECT_TRUE(cameIn < 0 && !refused.has_value());
    ASSERT_TRUE(FramesUntil([&] { return cameIn >= 0 && refused; }));
    EXPECT_GT(cameIn, sentIn);
    // Lockstep finishes a transfer before the next frame goes on: the answer comes the frame after.
    if (lockstep) {
      EXPECT_EQ(cameIn, sentIn + 1);
    }
  }
}

TEST_F(WebRequestTest, AnAnswerForAnEngineThatIsGoneIsDropped) {
  server.Set("/slowish", {{"delaySeconds", 0.3}, {"body", "{}"}});
  bool called = false;
  pm::WebRequest r;
  r.url = server.Url("/slowish");
  web().Send(r, [&called](pm::WebResponse) { called = true; });
  Frame();
  // A restart: the next process's engine must not hear the last one's answers.
  engine.reset();
  engine = std::make_unique<pm::Engine>();
  server.Serve("/ok", json::object());
  std::optional<pm::WebResponse> next;
  r.url = server.Url("/ok");
  web().Send(r, [&next](pm::WebResponse resp) { next = resp; });
  ASSERT_TRUE(FramesUntil([&] { return next.has_value() && web().InFlight() == 0; }));
  EXPECT_TRUE(next->ok());
  EXPECT_FALSE(called);
}

TEST(WebUrlTest, OnlyWebAddressesPassAndLogsLeaveOutWhatMayBeSecret) {
  for (const char* ok : {"http://127.0.0.1:8080/x", "https://example.com", "HTTPS://a.b/c?d=e", "http://u:p@h/"})
    EXPECT_TRUE(pm::IsWebUrl(ok)) << ok;
  for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "http://", "http:///x", "http://a b/",
                          "http://a\r\n/", "//host/x", "http://:80/"})
    EXPECT_FALSE(pm::IsWebUrl(bad)) << bad;
  EXPECT_EQ(pm::UrlForLog("https://user:secret@h.example:8443/p/q?key=abc#f"), "https://h.example:8443/p/q");
  EXPECT_EQ(pm::UrlForLog("http://h?token=1"), "http://h");
  EXPECT_EQ(pm::PercentEncode("A1-._~ */^@!?&=%+\xe4"), "A1-._~%20%2A%2F%5E%40%21%3F%26%3D%25%2B%E4");
}

}  // namespace
