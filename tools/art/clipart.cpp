/*
 * Lists each clip-art picture as a path inside the picture folder paired with the function that
 * draws it. WriteAll walks the table in order, draws each picture on a fresh 400 × 400 TArt,
 * creates any subfolder a path names and saves the file there. The table's order is the order of
 * writing.
 */
#include "tools/art/clipart.h"

#include "tools/art/clipart_pictures.h"

namespace clipart {

namespace {

// One table entry: where the picture is saved and the function that draws it.
struct TPicture {
  const char* file; // UTF-8, relative to the picture folder; the extension picks the format
  // Draws the whole picture into the TArt it is given, in the 0 … 400 coordinate range.
  void (*draw)(TArt&);
};

// Paths with a folder part, such as "Baby/…", end up in a subfolder of the target directory.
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
    // The pictures above keep their places, which cards and settings may name; newer ones
    // are sorted into a folder per category, which the picture browser shows as such.
    {"Liebe/rose.emf", Rose},
    {"Liebe/pfeilherz.wmf", HerzPfeil},
    {"Liebe/herzschloss.emf", HerzSchloss},
    {"Liebe/liebesbrief.wmf", Liebesbrief},
    {"Liebe/kussmund.emf", Kussmund},
    {"Liebe/taube.wmf", Taube},
    {"Liebe/herzkranz.emf", Herzkranz},
    {"Baby/schnuller.wmf", Schnuller},
    {"Baby/flasche.emf", Flasche},
    {"Baby/strampler.wmf", Strampler},
    {"Baby/kinderwagen.emf", Kinderwagen},
    {"Baby/rassel.wmf", Rassel},
    {"Baby/füßchen.emf", Fuesse},
    {"Baby/teddy.wmf", Teddy},
    {"Baby/ente.emf", Ente},
    {"Natur/sonnenblume.wmf", Sonnenblume},
    {"Natur/fliegenpilz.emf", Fliegenpilz},
    {"Natur/marienkäfer.wmf", Marienkaefer},
    {"Natur/biene.emf", Biene},
    {"Natur/vogel.wmf", Vogel},
    {"Natur/regenbogen.emf", Regenbogen},
    {"Natur/apfelbaum.wmf", Baum},
    {"Natur/apfel.emf", Apfel},
    {"Natur/lilie.wmf", Lilie},
    {"Ostern/osterhase.emf", Osterhase},
    {"Ostern/küken.wmf", Kueken},
    {"Ostern/osternest.emf", Osternest},
    {"Ostern/osterglocke.wmf", Osterglocke},
    {"Ostern/ostereier.emf", Ostereier},
    {"Ostern/karotte.wmf", Karotte},
    {"Ostern/lamm.emf", Lamm},
    {"Geburtstag/muffin.wmf", Muffin},
    {"Geburtstag/lutscher.emf", Lutscher},
    {"Geburtstag/wimpelkette.wmf", Wimpelkette},
    {"Geburtstag/tröte.emf", Troete},
    {"Geburtstag/eistüte.wmf", Eistuete},
    {"Geburtstag/geschenke.emf", Geschenke},
    {"Geburtstag/tortenstück.wmf", Tortenstueck},
    {"Feste/feuerwerk.emf", Feuerwerk},
    {"Feste/laterne.wmf", Laterne},
    {"Feste/sektflasche.emf", Sektflasche},
    {"Feste/schultüte.wmf", Schultuete},
    {"Feste/doktorhut.emf", Doktorhut},
    {"Feste/mitternachtsuhr.wmf", Uhr},
    {"Feste/glücksschwein.emf", Gluecksschwein},
    {"Feste/kürbis.wmf", Kuerbis},
    {"Weihnachten/zuckerstange.emf", Zuckerstange},
    {"Weihnachten/lebkuchenmann.wmf", Lebkuchenmann},
    {"Weihnachten/nikolausstiefel.emf", Stiefel},
    {"Weihnachten/adventskranz.wmf", Adventskranz},
    {"Weihnachten/mistelzweig.emf", Mistelzweig},
    {"Weihnachten/weihnachtsmütze.wmf", Muetze},
    {"Weihnachten/schneemann.emf", Schneemann},
    {"Weihnachten/weihnachtsstern.wmf", Komet},
    {"Rahmen & Ecken/ovalrahmen.emf", RahmenOval},
    {"Rahmen & Ecken/blumenrahmen.wmf", RahmenBlumen},
    {"Rahmen & Ecken/herzenecke.emf", EckeHerzen},
    {"Rahmen & Ecken/punkteecke.wmf", EckePunkte},
    {"Rahmen & Ecken/sternenecke.emf", EckeSterne},
    {"Rahmen & Ecken/rankentrenner.wmf", TrennerRanke},
    {"Rahmen & Ecken/herztrenner.emf", TrennerHerz},
    {"Rahmen & Ecken/banderole.wmf", Banderole},
    {"Symbole/kreuz.emf", Kreuz},
    {"Symbole/anker.wmf", Anker},
    {"Symbole/kelch.emf", Kelch},
    {"Symbole/fisch.wmf", Fisch},
    {"Symbole/haus.emf", Haus},
    {"Symbole/sanduhr.wmf", Sanduhr},
    {"Symbole/glühbirne.emf", Gluehbirne},
    {"Symbole/unendlich.wmf", Unendlich},
};

} // namespace

int WriteAll(const std::filesystem::path& dir) {
  int written = 0;
  for (const TPicture& p : kPictures) {
    // The comparison is case-sensitive: only a lower-case ".emf" sets the enhanced flag, and every
    // other extension clears it.
    const bool enhanced = std::filesystem::path(p.file).extension() == ".emf";
    // A fresh TArt for each picture, so nothing one draw function sets carries over to the next.
    TArt art(enhanced, 400, 400);
    p.draw(art);
    // The table's relative path is appended to dir, keeping any category folder.
    const std::filesystem::path file = dir / std::filesystem::path(p.file);
    // Needed for category subfolders; for a top-level entry the parent is dir itself, and a folder
    // that already exists is left alone.
    std::filesystem::create_directories(file.parent_path());
    art.Save(file);
    // Counts each picture saved; the loop does not skip any entry.
    ++written;
  }
  return written;
}

} // namespace clipart
