#pragma once
#include <string>

// The outside pages the facade opens (settings in config/PublisherLinks).
class PublisherLinks {
 public:
  std::string privacyPolicy;
  std::string userAgreement;

  // Missing settings are logged and left empty (nothing is opened then).
  static PublisherLinks Load();
  // Opens one of them; false (logged) when it is empty or not a web address.
  static bool Open(const std::string& url, const char* what);
};
