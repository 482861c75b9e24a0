#pragma once
// A C library locale whose numbers are written "1,5" (as a window in German sets it), for
// the length of a scope; `Active()` says whether this machine has one.

#include <clocale>
#include <string>

namespace dtp::test {

class TCommaLocale {
public:
  TCommaLocale() : m_Before(std::setlocale(LC_NUMERIC, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"})
      if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
        m_Active = true;
        return;
      }
    std::setlocale(LC_NUMERIC, m_Before.c_str());
  }
  ~TCommaLocale() { std::setlocale(LC_NUMERIC, m_Before.c_str()); }
  TCommaLocale(const TCommaLocale&) = delete;
  TCommaLocale& operator=(const TCommaLocale&) = delete;

  bool Active() const { return m_Active; }

private:
  std::string m_Before;
  bool m_Active = false;
};

} // namespace dtp::test
