// mesure/figure.h — une figure de chercheur en pixels RVB : titre, cadre de
// tracé avec ses axes gradués et nommés, carte de couleurs, barre de
// couleurs graduée. Texte par SDL_ttf et les polices DejaVu ; aucune
// fenêtre, aucun rendu SDL.
#pragma once

#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

struct couleurRVB {
    unsigned char r, v, b;
};

// Palettes : cyclique pour une phase (mêmes couleurs en 0 et 1),
// divergente autour de 0.5 (bleu, blanc, rouge), séquentielle (viridis).
enum paletteFigure : int {
    PALETTE_CYCLIQUE,
    PALETTE_DIVERGENTE,
    PALETTE_SEQUENTIELLE,
};

// Couleur de t dans [0, 1] (borné ; NaN donne du gris).
couleurRVB paletteCouleur(int palette, double t);

// Une graduation imposée : sa valeur et son texte.
struct graduation {
    double valeur;
    const char *texte;
};

struct figure {
    int largeur, hauteur;
    std::vector<unsigned char> pixels; // trois octets par pixel, ligne après ligne
    TTF_Font *police;                  // graduations et noms des axes
    TTF_Font *grande;                  // titre
    int echelle;                       // hauteur de référence du texte (pixels)
    // Cadre du tracé, en pixels : [gauche, droite[ × [haut, bas[.
    int gauche, haut, droite, bas;
    // Valeurs aux bords du cadre, posées par figureAxes : les tracés s'y rapportent.
    double xGauche, xDroite, yHaut, yBas;
};

// Formes des marques d'un nuage de points.
enum formeMarque : int {
    MARQUE_DISQUE,
    MARQUE_CERCLE, // cercle vide
};

// Une ligne de légende : trait (pointillé ou non), marque, ou les deux.
struct entreeLegende {
    std::string texte;
    couleurRVB couleur;
    bool trait;
    bool pointille;
    int marque; // formeMarque ; -1 : aucune
};

// Figure blanche ; ouvre SDL_ttf et les polices. 0, ou 1 et le message.
int figureCreation(figure *figure, int largeur, int hauteur, std::string *erreur);
// Titre (gras) et sous-titre, centrés au-dessus du cadre.
void figureTitre(figure *figure, const std::string &titre, const std::string &sousTitre);
// Carte de valeurs (lignes × colonnes, la ligne 0 en haut) étirée sur le
// cadre, chaque pixel prenant la case qui le contient ; bas et haut donnent
// les extrémités de la palette.
int figureCarte(figure *figure, const std::vector<float> &valeurs, int lignes, int colonnes,
                int palette, double bas, double haut);
// Cadre, graduations et noms des axes : x de xGauche à xDroite, y de yHaut
// (en haut) à yBas (en bas).
void figureAxes(figure *figure, double xGauche, double xDroite, const std::string &nomX,
                double yHaut, double yBas, const std::string &nomY);
// Barre de couleurs à droite du cadre, de bas à haut, avec son nom ;
// graduations choisies seules si aucune n'est imposée.
void figureBarre(figure *figure, int palette, double bas, double haut, const std::string &nom,
                 const std::vector<graduation> &imposees);
// Ligne brisée par les points (x, y) en valeurs des axes, coupée au cadre,
// antialiasée, d'épaisseur en pixels ; pointillée si demandé. Un point non
// fini interrompt la ligne.
void figureCourbe(figure *figure, const std::vector<double> &x, const std::vector<double> &y,
                  couleurRVB couleur, double epaisseur, bool pointille);
// Une marque en (x, y), valeurs des axes ; rayon en pixels. Hors du cadre, rien.
int figureMarque(figure *figure, double x, double y, int forme, couleurRVB couleur, double rayon);
// Un texte en (x, y), valeurs des axes, son coin bas gauche au point.
void figureNote(figure *figure, const std::string &texte, double x, double y, couleurRVB couleur);
// La légende dans un cadre blanc, dans un coin du tracé.
enum coinLegende : int {
    LEGENDE_HAUT_GAUCHE,
    LEGENDE_BAS_DROITE,
};
void figureLegende(figure *figure, const std::vector<entreeLegende> &entrees, int coin);
// Ferme les polices et SDL_ttf.
void figureSuppression(figure *figure);

// Graduations « rondes » (1, 2 ou 5 × 10^k) entre a et b, au plus près de
// cible intervalles.
std::vector<double> figureGraduations(double a, double b, int cible);
// Texte d'une graduation au pas donné (signe moins typographique).
std::string figureTexteNombre(double valeur, double pas);
