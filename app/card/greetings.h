#pragma once
// The book of greetings (assets/sprueche.txt): German lines for a card's front, verses for
// its inside and closing greetings, filed by occasion. The file is plain UTF-8:
//
//   # a note                 lines starting with '#' are notes
//   [Geburtstag]             starts the section of an occasion (occasions.h)
//   Vorne: Alles Gute!       a line for a front
//   Innen: Ein neues Jahr    a verse for the inside; the lines below it belong to it
//   liegt vor dir.
//   Gruß: Herzlichst         a closing greeting
//
// An entry ends at a blank line or where the next one starts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dtp::card {

enum TGreetingKind : uint8_t { gkFront, gkVerse, gkSignature };

struct TGreeting {
  int Occasion = 0; // index into occasions.h
  TGreetingKind Kind = gkFront;
  std::string Text; // UTF-8; the lines of a verse joined by '\n'
};

// Reads a book. A line outside a section, an unknown occasion or marker, an empty entry or
// bytes that are not UTF-8 raise EDtpError naming the line, so a broken book is never
// shown half.
std::vector<TGreeting> ParseGreetings(std::string_view text);
// The book in `fileName`; a missing or unreadable file raises EDtpError too.
std::vector<TGreeting> LoadGreetings(const std::string& fileName);

// The entries of `occasion` (-1: every occasion) whose text holds every word of `query`,
// in the book's order. Words match inside words and without regard to case (umlauts
// included), so "freude" finds "Lebensfreude" and "Freude".
std::vector<const TGreeting*> FindGreetings(const std::vector<TGreeting>& book, int occasion,
                                            std::string_view query);

} // namespace dtp::card
