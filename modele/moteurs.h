// modele/moteurs.h — le pas de temps et les moteurs de la chaîne : courant
// Josephson, générateur sur le premier pendule, injection d'un fluxon.
//
// Signal du générateur : s = amplitude sin(2π frequence chrono + phi).
#pragma once

enum statutValeur : int;

struct moteurs {
    float dt;               // pas de temps
    float chrono;           // horloge du générateur
    int generateur;         // un des modes modesGenerateur
    float amplitude;        // rad
    float frequence;        // périodes par unité de chrono
    float phi;              // phase additionnelle (rad)
    int etatJosephson;      // 1 : courant appliqué
    float courantJosephson; // signé
    int fluxon;             // 1 pendant une injection
    float deltaDephasage;   // torsion ajoutée par pas pendant l'injection
    float dephasage;        // torsion injectée jusqu'ici
};

// Valeurs par défaut (dt donné).
void moteursInitialise(moteurs *moteurs, float dt);

// Accesseurs validants, dans l'ordre du fichier d'enregistrement (ceux de
// modele/parametres.h, par leur nom) : la valeur prise, ou le défaut.
statutValeur moteursInitialiseDt(moteurs *moteurs, float dt);
statutValeur moteursInitialiseChrono(moteurs *moteurs, float chrono);
statutValeur moteursInitialiseGenerateur(moteurs *moteurs, int generateur);
statutValeur moteursInitialiseAmplitude(moteurs *moteurs, float amplitude);
statutValeur moteursInitialiseFrequence(moteurs *moteurs, float frequence);
statutValeur moteursInitialisePhi(moteurs *moteurs, float phi);
statutValeur moteursInitialiseEtatJosephson(moteurs *moteurs,
                                            int etat); // 1 allume, le reste éteint
statutValeur moteursInitialiseCourant(moteurs *moteurs, float courant);
statutValeur moteursInitialiseFluxon(moteurs *moteurs, int fluxon);
statutValeur moteursInitialiseDeltaDephasage(moteurs *moteurs, float delta);
statutValeur moteursInitialiseDephasage(moteurs *moteurs, float dephasage);

// Courant Josephson
void moteursSensCourant(moteurs *moteurs, int sens); // le signe de sens, le module gardé
statutValeur moteursChangeCourant(moteurs *moteurs, float facteur);

// Générateur
void moteursChangeGenerateur(moteurs *moteurs, int mode); // GENERATEUR_BASCULE ou un mode
void moteursImpulsion(moteurs *moteurs);
statutValeur moteursChangeAmplitude(moteurs *moteurs, float facteur);
statutValeur moteursChangeFrequence(moteurs *moteurs, float facteur);
void moteursAfficheChrono(const moteurs *moteurs);

// Démarre l'injection d'un tour de torsion n = ±1 dans le premier lien, en
// une période du générateur (qu'il tourne ou non) ; n = 0 ne fait rien.
void moteursInjecteFluxon(moteurs *moteurs, int n);

// Pas de temps
// Force d'entraînement du courant par pas (dt² courantJosephson), nulle
// s'il n'est pas appliqué.
float moteursCourant(const moteurs *moteurs);
float moteursSignal(moteurs *moteurs); // peut éteindre une impulsion
// La part des moteurs dans l'incrément d'un pas : l'horloge avance, une
// injection en cours progresse. Vrai si le premier lien reçoit
// deltaDephasage à ce pas.
bool moteursIncremente(moteurs *moteurs);
void moteursJauge(moteurs *moteurs); // borne phi et chrono, par tours entiers
void moteursFinFluxon(moteurs *moteurs);
