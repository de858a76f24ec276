// sauvegarde/emplacement.h — le moteur des emplacements : deux fichiers par
// emplacement sous donnees/enregistrement, remplacés ensemble ou pas du tout,
// où que le processus soit tué et quelle que soit l'écriture qui échoue, et
// une lecture sûre des fichiers qu'on lui confie.
//
//  1. chaque fichier s'écrit dans son temporaire (parametre_a.vorn.tmp,
//     position_a.vorn.tmp), créé exclusivement sans suivre de lien, puis
//     est mis sur le disque (fsync) ; le premier raté, le second n'est pas
//     écrit et les temporaires sont retirés ;
//  2. le journal sauvegarde_a.journal, créé de même, dit la taille des deux
//     temporaires : « parametre N\nposition N\nfin\n ». Complet et sur le
//     disque (avec le répertoire), il engage la sauvegarde ;
//  3. les deux temporaires sont renommés sur leurs cibles, puis le journal
//     est retiré.
// À l'ouverture suivante du même emplacement, un journal complet fait finir
// les renommages (les temporaires encore là, réguliers et de la taille
// annoncée) ; sans journal complet, les temporaires et le journal sont
// retirés : l'ancien état reste. Un verrou sur le répertoire tient à l'écart
// un autre processus pendant ce temps.
//
// La lecture n'ouvre que des fichiers réguliers, sans attendre (un tube, un
// périphérique ou un répertoire ne s'ouvre pas), et jamais au-delà d'une
// taille plafond (litFichier). Rien ici ne connaît le contenu des fichiers.
#pragma once

#include <cstddef> // size_t
#include <string>

#include "sauvegarde/disque.h" // litFichier(), renommage

// Le répertoire des emplacements, donnees/enregistrement, se lit depuis le
// répertoire de travail ; avec une racine, depuis elle, sans que le
// processus change de répertoire de travail (le module Python). Une racine
// pour tout le processus : qui la change le fait quand aucun autre fil
// n'ouvre d'emplacement, et la remet à vide ensuite.
void emplacementRacine(const std::string &racine);
// donnees/enregistrement, sous la racine s'il y en a une.
std::string emplacementRepertoire();

// Les deux fichiers d'un emplacement.
enum fichierEmplacement { PARAMETRES = 0, POSITIONS = 1 };

// Au-delà, un fichier d'emplacement est tenu pour tronqué : un état fait
// quelques ko.
constexpr size_t EMPLACEMENT_TAILLE_MAX = 1u << 22;

// Les lectures suivent-elles un lien posé au nom d'un fichier d'emplacement ?
// Oui par défaut : le répertoire de repli du lanceur mène par des liens aux
// états préparés. L'outil de mesure les refuse.
void emplacementSuitLiens(bool suit);

// Un emplacement ouvert : son répertoire (toutes les opérations s'y font
// par rapport à lui, rien n'en sort), verrouillé le temps de l'opération,
// et la sauvegarde interrompue qu'il pouvait garder, finie ou défaite.
class Emplacement
{
  public:
    explicit Emplacement(const char *nom);
    ~Emplacement();
    Emplacement(const Emplacement &) = delete;
    Emplacement &operator=(const Emplacement &) = delete;

    // Le répertoire est ouvert, le nom y reste, et aucune sauvegarde n'y
    // reste à finir.
    bool pret() const;

    bool lit(fichierEmplacement f, std::string *texte) const;

    // Écrit le temporaire du fichier, créé exclusivement et jamais au travers
    // d'un lien, puis le met sur le disque. false : rien n'en reste.
    bool prepare(fichierEmplacement f, const std::string &texte);

    // Met en place les temporaires préparés, d'un coup pour deux (par le
    // journal). false : l'emplacement garde son ancien état, sauf si le
    // second renommage échoue après le premier, auquel cas le journal
    // reste et le prochain emplacement ouvert finira.
    bool engage(bool parametres, bool positions);

    void abandonne(fichierEmplacement f);

    // La cible peut-elle être remplacée ? Non si un répertoire l'occupe
    // (cause EISDIR) : engage échouerait.
    bool remplacable(fichierEmplacement f);

    // Ce qui a fait échouer la dernière opération ratée : un errno ou
    // DISQUE_* ; 0 si rien n'a échoué.
    int cause() const;

  private:
    bool verrouille();

    bool estRepertoire(const std::string &nom) const;

    // Retire un nom du répertoire : un lien est retiré, pas ce qu'il vise ;
    // un répertoire reste.
    void retire(const std::string &nom) const;

    bool ecritNouveau(const std::string &nom, const std::string &texte);

    // Le journal complet : les deux tailles annoncées.
    bool litJournal(size_t tailles[2]) const;

    // Finit ou défait la sauvegarde interrompue. false si elle reste à
    // finir : l'emplacement n'est alors ni lu ni écrit.
    bool retablit();

    int repertoire_ = -1;
    bool pret_ = false;
    std::string cible_[2];
    std::string temporaire_[2];
    std::string journal_;
    size_t taille_[2] = {0, 0};
    int cause_ = 0;
};
