#pragma once
// The clip-art pictures; each draws itself into a 400 x 400 picture.

#include "tools/clipart_canvas.h"

namespace clipart {

// A bow with its knot at `c`, scaled by `s`; part of the gift and the bell too.
void Schleife(TArt& a, TPt c, double s);

void Herz(TArt& a);
void Herzen(TArt& a);
void Blume(TArt& a);
void Gaensebluemchen(TArt& a);
void Tulpe(TArt& a);
void Blatt(TArt& a);
void Herbstblatt(TArt& a);
void Kleeblatt(TArt& a);
void Ringe(TArt& a);
void Schmetterling(TArt& a);
void Sonne(TArt& a);
void Mond(TArt& a);

void Luftballon(TArt& a);
void Luftballons(TArt& a);
void Kerze(TArt& a);
void Kerzen(TArt& a);
void Torte(TArt& a);
void Geschenk(TArt& a);
void SchleifeBild(TArt& a);
void Sektglas(TArt& a);
void Sektglaeser(TArt& a);
void Krone(TArt& a);
void Partyhut(TArt& a);
void Konfetti(TArt& a);

void Stern(TArt& a);
void Sterne(TArt& a);
void Schneeflocke(TArt& a);
void Eiskristall(TArt& a);
void Christbaumkugel(TArt& a);
void ChristbaumkugelBlau(TArt& a);
void Glocke(TArt& a);
void Tannenbaum(TArt& a);
void EckeRanke(TArt& a);
void EckeOrnament(TArt& a);
void Osterei(TArt& a);
void Diamant(TArt& a);
void Noten(TArt& a);
void Hufeisen(TArt& a);

} // namespace clipart
