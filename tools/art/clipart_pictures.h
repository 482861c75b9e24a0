/*
 * Declares the clip-art drawing functions. Each picture function takes only a TArt and draws a
 * whole picture into it at fixed positions on a 400 x 400 square. Schleife, GlossyHeart,
 * GlossyStar and LeafAt instead take a centre and a size, so that several pictures can place the
 * same piece wherever they need it. The picture functions take no other input and return nothing;
 * all their output goes into `a`.
 */
#pragma once
// The clip-art pictures; each draws itself into a 400 x 400 picture.

#include "tools/art/clipart_canvas.h"

namespace clipart {

// A bow with its knot at `c`, scaled by `s`; part of the gift and the bell too.
void Schleife(TArt& a, TPt c, double s);

// Shared pieces: a heart with a highlight (turned by `angle`), a golden star, a green leaf
// turned by `angle`.
void GlossyHeart(TArt& a, TPt c, double s, uint32_t light, uint32_t dark, double angle = 0);
// Sized by a radius r, unlike the neighbouring pieces, which take a scale s.
void GlossyStar(TArt& a, TPt c, double r);
// Has no default for `angle`; Kreuz, for one, places two leaves of size 40 turned by -70 and 70
// degrees.
void LeafAt(TArt& a, TPt c, double s, double angle);

// From here on every function takes only `a`: where each picture sits and how large it is are
// fixed inside the function.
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

// Stern to Hufeisen are defined in clipart_winter.cpp; Christbaumkugel and ChristbaumkugelBlau
// share one drawing and differ only in their two colours.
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

void Rose(TArt& a);
void HerzPfeil(TArt& a);
void HerzSchloss(TArt& a);
void Liebesbrief(TArt& a);
void Kussmund(TArt& a);
void Taube(TArt& a);
void Herzkranz(TArt& a);
void Schnuller(TArt& a);

void Flasche(TArt& a);
void Strampler(TArt& a);
void Kinderwagen(TArt& a);
void Rassel(TArt& a);
void Fuesse(TArt& a);
void Teddy(TArt& a);
void Ente(TArt& a);

void Sonnenblume(TArt& a);
void Fliegenpilz(TArt& a);
void Marienkaefer(TArt& a);
void Biene(TArt& a);
void Vogel(TArt& a);
void Regenbogen(TArt& a);
void Baum(TArt& a);
void Apfel(TArt& a);
void Lilie(TArt& a);

void Osterhase(TArt& a);
void Kueken(TArt& a);
void Osternest(TArt& a);
void Osterglocke(TArt& a);
void Ostereier(TArt& a);
void Karotte(TArt& a);
void Lamm(TArt& a);

void Muffin(TArt& a);
void Lutscher(TArt& a);
void Wimpelkette(TArt& a);
void Troete(TArt& a);
void Eistuete(TArt& a);
void Geschenke(TArt& a);
void Tortenstueck(TArt& a);

void Feuerwerk(TArt& a);
void Laterne(TArt& a);
void Sektflasche(TArt& a);
void Schultuete(TArt& a);
void Doktorhut(TArt& a);
void Uhr(TArt& a);
void Gluecksschwein(TArt& a);
void Kuerbis(TArt& a);

void Zuckerstange(TArt& a);
void Lebkuchenmann(TArt& a);
void Stiefel(TArt& a);
void Adventskranz(TArt& a);
void Mistelzweig(TArt& a);
void Muetze(TArt& a);
void Schneemann(TArt& a);
void Komet(TArt& a);

void RahmenOval(TArt& a);
void RahmenBlumen(TArt& a);
void EckeHerzen(TArt& a);
void EckePunkte(TArt& a);
void EckeSterne(TArt& a);
void TrennerRanke(TArt& a);
void TrennerHerz(TArt& a);
void Banderole(TArt& a);

// Defined in clipart_symbols.cpp; Kreuz, Haus and Unendlich reuse the shared pieces declared
// above.
void Kreuz(TArt& a);
void Anker(TArt& a);
void Kelch(TArt& a);
void Fisch(TArt& a);
void Haus(TArt& a);
void Sanduhr(TArt& a);
void Gluehbirne(TArt& a);
void Unendlich(TArt& a);

} // namespace clipart
