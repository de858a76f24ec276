// sauvegarde/instantane.h — l'état entier du système en octets, exact au bit
// près, pour le lien d'état de la page web ; et le même état en CSV, pour ses
// données. Un lien vient de n'importe où : tout est relu et validé avant que
// rien ne soit rangé. Sans dépendance à la SDL.
//
// Format 1, entiers et réels en petit-boutiste (réels : leurs bits IEEE) :
//   "VORN2-ETAT", version (1 octet)
//   pas par tic (int32)
//   les 22 lignes du fichier de paramètres, dans leur ordre : réels en
//   float32, entiers en int32
//   les colonnes de la chaîne, nombre valeurs chacune : ancien, actuel,
//   nouveau (float64) ; dephasage, masse, longueur, formeDissipation,
//   alpha, kapa, gamma (float32)
//   les historiques : indice (int32), puis energie, cinetique, couplage,
//   gravitation : gauche[128], droite[128], somme[128], maximumSomme (float32)
#pragma once

#include <cstddef> // size_t
#include <cstdint> // uint8_t
#include <string>
#include <vector>

struct observables;
struct systeme;

constexpr int INSTANTANE_VERSION = 1;

// Ce que rend la lecture d'un instantané.
enum statutInstantane : int {
    INSTANTANE_FAIT = 0,
    INSTANTANE_ETRANGER, // pas un état de Vorn2
    INSTANTANE_VERSION_INCONNUE,
    INSTANTANE_INCOMPLET, // plus court ou plus long que son nombre de pendules ne le dit
    INSTANTANE_REFUSE,    // une valeur hors de ce que le programme peut tenir
    INSTANTANE_MEMOIRE,   // la mémoire manque pour la chaîne
};

// Les octets de l'état : système, chaîne, historiques et pas par tic.
std::vector<uint8_t> instantaneEcrit(const systeme *systeme, const observables *observables,
                                     int pasParTic);

// Relit et valide tous les octets, puis seulement construit : FAIT, *nouveau
// tient alors une chaîne neuve (à l'appelant de la garder ou de la rendre),
// *historiques et *pasParTic l'état lu. Sinon, rien n'est rangé nulle part
// et *message dit en français ce qui ne va pas.
statutInstantane instantaneLit(const uint8_t *octets, size_t taille, systeme *nouveau,
                               observables *historiques, int *pasParTic, std::string *message);

// Le même état en CSV : des lignes de commentaire « # membre = valeur » pour
// les paramètres, puis une ligne par pendule : angles, vitesse et énergies
// (le lien vers le suivant, compté comme F5 le compte). Les sommes des
// colonnes d'énergie sont celles de F5.
std::string instantaneDonnees(const systeme *systeme, int pasParTic);
