// tests/mesure/outil.h — les aides des essais de l'outil de mesure : un
// répertoire de travail jetable (copie des états préparés et des images),
// l'outil ou le programme lancés comme processus fils, la lecture de leurs
// CSV et de leurs PNG, et un contrôleur du programme sans écran piloté par
// ses touches.
#pragma once

#include "commun.h"

#include <SDL.h>      // SDL_Event, SDLK_*, KMOD_*
#include <fcntl.h>    // open()
#include <png.h>      // png_image : relecture des PNG
#include <sys/wait.h> // waitpid()
#include <unistd.h>   // fork(), execve(), chdir()

#include <cstdlib> // mkdtemp()
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "controleur/controleur.h" // donneesControleur(), controleurDestruction()
#include "controleur/simulation.h" // controleurEvenement()

namespace fs = std::filesystem;

inline std::string contenuDe(const fs::path &chemin)
{
    std::ifstream flux(chemin, std::ios::binary);
    std::ostringstream texte;
    texte << flux.rdbuf();
    return texte.str();
}

// Un répertoire de travail jetable : les états préparés et les six images
// de la construction, rien d'autre.
class travailTemporaire
{
  public:
    travailTemporaire()
    {
        char modele[] = "/tmp/vorn2-mesure-XXXXXX";
        const char *nom = mkdtemp(modele);
        chemin_ = nom != nullptr ? nom : "";
        fs::copy(fs::path(VORN2_TRAVAIL), chemin_, fs::copy_options::recursive);
    }
    ~travailTemporaire()
    {
        std::error_code ignore;
        fs::remove_all(chemin_, ignore);
    }
    const fs::path &chemin() const
    {
        return chemin_;
    }
    fs::path enregistrement(const std::string &fichier) const
    {
        return chemin_ / "donnees" / "enregistrement" / fichier;
    }
    // Tous les fichiers sous le répertoire, chemins relatifs.
    std::set<std::string> fichiers() const
    {
        std::set<std::string> noms;
        for (const auto &e : fs::recursive_directory_iterator(chemin_))
            noms.insert(fs::relative(e.path(), chemin_).string());
        return noms;
    }

  private:
    fs::path chemin_;
};

struct processus {
    int statut = -1; // statut de sortie, -1 si le fils n'est pas sorti normalement
    std::string sortie;
    std::string erreur;
};

// Au-delà, un fils qui attend (un tube ouvert par erreur) est arrêté par
// son alarme, gardée à travers execv : l'essai échoue au lieu d'attendre.
constexpr unsigned DELAI_FILS = 120; // s

// Démarre binaire avec ses mots dans repertoire, variables d'environnement
// en plus, ses sorties dans des fichiers à côté ; rend son pid.
inline pid_t demarreDans(const fs::path &repertoire, const std::string &binaire,
                         const std::vector<std::string> &mots,
                         const std::vector<std::string> &environnement = {})
{
    const fs::path sortie = repertoire / ".sortie-essai", erreur = repertoire / ".erreur-essai";
    const pid_t fils = fork();
    if (fils == 0) {
        if (chdir(repertoire.c_str()) != 0)
            _exit(126);
        for (const std::string &v : environnement)
            putenv(const_cast<char *>(v.c_str()));
        const int s = open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(erreur.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (s < 0 || e < 0 || dup2(s, 1) < 0 || dup2(e, 2) < 0)
            _exit(126);
        std::vector<char *> arguments{const_cast<char *>(binaire.c_str())};
        for (const std::string &m : mots)
            arguments.push_back(const_cast<char *>(m.c_str()));
        arguments.push_back(nullptr);
        alarm(DELAI_FILS);
        execv(binaire.c_str(), arguments.data());
        _exit(127);
    }
    return fils;
}

// Attend la fin du fils démarré dans repertoire ; rend son statut et ses sorties.
inline processus attendsFils(const fs::path &repertoire, pid_t fils)
{
    const fs::path sortie = repertoire / ".sortie-essai", erreur = repertoire / ".erreur-essai";
    processus p;
    int etat = 0;
    if (fils > 0 && waitpid(fils, &etat, 0) == fils && WIFEXITED(etat))
        p.statut = WEXITSTATUS(etat);
    p.sortie = contenuDe(sortie);
    p.erreur = contenuDe(erreur);
    fs::remove(sortie);
    fs::remove(erreur);
    return p;
}

// Lance binaire avec ses mots dans repertoire ; attend sa fin.
inline processus lanceDans(const fs::path &repertoire, const std::string &binaire,
                           const std::vector<std::string> &mots,
                           const std::vector<std::string> &environnement = {})
{
    return attendsFils(repertoire, demarreDans(repertoire, binaire, mots, environnement));
}

inline processus mesure(const travailTemporaire &t, const std::vector<std::string> &mots)
{
    return lanceDans(t.chemin(), VORN2_MESURE, mots);
}

// Un CSV de nombres : l'en-tête, puis les lignes.
struct tableau {
    std::vector<std::string> colonnes;
    std::vector<std::vector<double>> lignes;
    int colonne(const std::string &nom) const
    {
        for (size_t i = 0; i < colonnes.size(); i++)
            if (colonnes[i] == nom)
                return static_cast<int>(i);
        return -1;
    }
};

inline tableau litCsv(const fs::path &chemin)
{
    tableau t;
    std::istringstream flux(contenuDe(chemin));
    std::string ligne;
    bool entete = true;
    while (std::getline(flux, ligne)) {
        std::istringstream champs(ligne);
        std::string champ;
        std::vector<double> valeurs;
        while (std::getline(champs, champ, ',')) {
            if (entete)
                t.colonnes.push_back(champ);
            else
                valeurs.push_back(std::stod(champ));
        }
        if (!entete)
            t.lignes.push_back(valeurs);
        entete = false;
    }
    return t;
}

// Pixels RVB d'un PNG ; vide s'il ne se lit pas.
struct imageRvb {
    int largeur = 0, hauteur = 0;
    std::vector<unsigned char> pixels;
};

inline imageRvb litPng(const fs::path &chemin)
{
    imageRvb image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, chemin.c_str()) == 0)
        return image;
    png.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr) == 0)
        return image;
    image.largeur = static_cast<int>(png.width);
    image.hauteur = static_cast<int>(png.height);
    image.pixels = std::move(pixels);
    return image;
}

// Le programme sans écran (pilote vidéo factice), démarré en pause avec ces
// mots dans le répertoire courant, puis piloté par ses touches.
class programme
{
  public:
    explicit programme(const std::vector<std::string> &mots) : c_(new controleur())
    {
        std::vector<std::string> ligne{"vorn2", "modePause", "-1"};
        ligne.insert(ligne.end(), mots.begin(), mots.end());
        std::vector<char *> opt;
        for (std::string &m : ligne)
            opt.push_back(&m[0]);
        opt.push_back(nullptr);
        captureConsole muette;
        donneesOptions(&c_->options);
        optionsTraitement(&c_->options, static_cast<int>(ligne.size()), opt.data());
        donneesControleur(c_.get());
    }
    ~programme()
    {
        captureConsole muette;
        controleurDestruction(c_.get());
    }
    // Une touche, avec Maj (KMOD_LSHIFT) ou Ctrl (KMOD_LCTRL) ; rend ce que
    // la console a reçu.
    std::string touche(SDL_Keycode sym, Uint16 mod = KMOD_NONE)
    {
        captureConsole capture;
        c_->interface.evenement = SDL_Event{};
        c_->interface.evenement.type = SDL_KEYDOWN;
        c_->interface.evenement.key.keysym.sym = sym;
        c_->interface.evenement.key.keysym.mod = mod;
        controleurEvenement(c_.get());
        return capture.sortie();
    }
    controleur *etat()
    {
        return c_.get();
    }

  private:
    std::unique_ptr<controleur> c_;
};

// Le répertoire courant le temps d'un essai.
class dansRepertoire
{
  public:
    explicit dansRepertoire(const fs::path &chemin) : avant_(fs::current_path())
    {
        fs::current_path(chemin);
    }
    ~dansRepertoire()
    {
        std::error_code ignore;
        fs::current_path(avant_, ignore);
    }

  private:
    fs::path avant_;
};
