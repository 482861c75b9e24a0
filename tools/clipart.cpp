/*
 * Writes the clip-art set into a folder. A table pairs each file name with the function that draws
 * it. WriteAll draws each entry into a fresh 400 by 400 picture and saves it under that name. The
 * extension chooses the kind of picture, so the drawing code stays the same for both formats.
 */
#include "tools/clipart.h"

#include "tools/clipart_pictures.h"

namespace clipart {

namespace {

struct TPicture {
  const char* file; // the extension picks the format
  void (*draw)(TArt&);
};

constexpr TPicture kPictures[] = {
    {"herz.emf", Herz},
    {"herzen.wmf", Herzen},
    {"blume.wmf", Blume},
    {"gaensebluemchen.emf", Gaensebluemchen},
    {"tulpe.emf", Tulpe},
    {"blatt.wmf", Blatt},
    {"herbstblatt.emf", Herbstblatt},
    {"kleeblatt.wmf", Kleeblatt},
    {"ringe.emf", Ringe},
    {"schmetterling.emf", Schmetterling},
    {"sonne.wmf", Sonne},
    {"mond.emf", Mond},
    {"luftballon.emf", Luftballon},
    {"luftballons.wmf", Luftballons},
    {"kerze.emf", Kerze},
    {"kerzen.wmf", Kerzen},
    {"geburtstagstorte.emf", Torte},
    {"geschenk.wmf", Geschenk},
    {"schleife.emf", SchleifeBild},
    {"sektglas.wmf", Sektglas},
    {"sektglaeser.emf", Sektglaeser},
    {"krone.wmf", Krone},
    {"partyhut.emf", Partyhut},
    {"konfetti.wmf", Konfetti},
    {"stern.emf", Stern},
    {"sterne.wmf", Sterne},
    {"schneeflocke.wmf", Schneeflocke},
    {"eiskristall.emf", Eiskristall},
    {"christbaumkugel.emf", Christbaumkugel},
    {"christbaumkugel-blau.wmf", ChristbaumkugelBlau},
    {"glocke.emf", Glocke},
    {"tannenbaum.wmf", Tannenbaum},
    {"ecke-ranke.emf", EckeRanke},
    {"ecke-ornament.wmf", EckeOrnament},
    {"osterei.wmf", Osterei},
    {"diamant.emf", Diamant},
    {"noten.wmf", Noten},
    {"hufeisen.emf", Hufeisen},
};

} // namespace

int WriteAll(const std::filesystem::path& dir) {
  int written = 0;
  for (const TPicture& p : kPictures) {
    // Only an exact ".emf" makes an enhanced picture; ".wmf", and any other extension, gives the
    // plain kind.
    const bool enhanced = std::filesystem::path(p.file).extension() == ".emf";
    TArt art(enhanced, 400, 400);
    p.draw(art);
    art.Save(dir / p.file);
    ++written;
  }
  // `written` counts the entries drawn and saved in turn, so once the loop ends it equals the
  // length of the table.
  return written;
}

} // namespace clipart
