#pragma once
#include <string>

// The outside pages the game opens: the privacy policy, the user agreement
// and the developer's other games. They are settings (config/PublisherLinks),
// not built in.
class PublisherLinks {
 public:
  std::string privacyPolicy;
  std::string userAgreement;
  std::string moreGames;

  // Missing settings are logged and left empty (nothing is opened then).
  static PublisherLinks Load();
  // Opens one of them in the browser; false (logged) when it is empty or not a web address.
  static bool Open(const std::string& url, const char* what);
};
