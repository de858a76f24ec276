// modele/moteurs.h — le pas de temps et les moteurs de la chaîne : courant
// Josephson, générateur sur le premier pendule, injection d'un fluxon.
//
// Signal du générateur : s = amplitude sin(2π frequence chrono + phi).
#pragma once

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
int moteursInitialise(moteurs *moteurs, float dt);

// Accesseurs validants, dans l'ordre du fichier d'enregistrement : 0 pris, 1 refusé.
int moteursInitialiseDt(moteurs *moteurs, float dt);
int moteursInitialiseChrono(moteurs *moteurs, float chrono);
int moteursInitialiseGenerateur(moteurs *moteurs, int generateur);
int moteursInitialiseAmplitude(moteurs *moteurs, float amplitude);
int moteursInitialiseFrequence(moteurs *moteurs, float frequence);
int moteursInitialisePhi(moteurs *moteurs, float phi);
int moteursInitialiseEtatJosephson(moteurs *moteurs, int etat);
int moteursInitialiseCourant(moteurs *moteurs, float courant);
int moteursInitialiseFluxon(moteurs *moteurs, int fluxon);
int moteursInitialiseDeltaDephasage(moteurs *moteurs, float delta);
int moteursInitialiseDephasage(moteurs *moteurs, float dephasage);

// Courant Josephson
int moteursSensCourant(moteurs *moteurs, int sens);
int moteursChangeCourant(moteurs *moteurs, float facteur);

// Générateur
int moteursChangeGenerateur(moteurs *moteurs, int mode); // GENERATEUR_BASCULE ou un mode
int moteursImpulsion(moteurs *moteurs);
int moteursChangeAmplitude(moteurs *moteurs, float facteur);
int moteursChangeFrequence(moteurs *moteurs, float facteur);
int moteursAfficheChrono(const moteurs *moteurs);

// Injection d'un tour de torsion n = ±1 dans le premier lien.
int moteurInitialiseFluxon(moteurs *moteurs, int n);

// Pas de temps
float moteursSignal(moteurs *moteurs); // peut éteindre une impulsion
int moteursJauge(moteurs *moteurs);    // borne phi et chrono, par tours entiers
int moteursFinFluxon(moteurs *moteurs);
