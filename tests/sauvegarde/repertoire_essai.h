// tests/sauvegarde/repertoire_essai.h — aides des essais des emplacements :
// un répertoire de travail neuf avec donnees/enregistrement, les fichiers
// lus et écrits tels quels, et ce que montre le répertoire des états.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib> // mkdtemp()
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace essaiEmplacement
{

namespace fs = std::filesystem;

inline const fs::path ETATS = "donnees/enregistrement";

inline std::string lis(const fs::path &chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void ecris(const fs::path &chemin, const std::string &texte)
{
    std::ofstream f(chemin, std::ios::binary);
    f << texte;
}

// Ce que montre le répertoire des états : pour chaque nom, le texte d'un
// fichier régulier, ou le genre de ce qui s'y trouve (sans suivre les liens).
inline std::map<std::string, std::string> repertoire()
{
    std::map<std::string, std::string> vu;
    for (const fs::directory_entry &e : fs::directory_iterator(ETATS)) {
        const std::string nom = e.path().filename().string();
        const fs::file_status etat = fs::symlink_status(e.path());
        if (fs::is_symlink(etat))
            vu[nom] = "<lien vers " + fs::read_symlink(e.path()).string() + ">";
        else if (fs::is_directory(etat))
            vu[nom] = "<répertoire>";
        else if (fs::is_fifo(etat))
            vu[nom] = "<tube>";
        else
            vu[nom] = lis(e.path());
    }
    return vu;
}

// Un répertoire de travail neuf, avec donnees/enregistrement, quitté et
// retiré à la fin de l'essai.
class RepertoireDeTravail : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ancien_ = fs::current_path();
        std::string modele = ::testing::TempDir() + "vorn2_enregistrementXXXXXX";
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        travail_ = modele;
        fs::create_directories(travail_ / ETATS);
        fs::current_path(travail_);
    }

    void TearDown() override
    {
        fs::current_path(ancien_);
        fs::remove_all(travail_);
    }

  private:
    fs::path ancien_;
    fs::path travail_;
};

} // namespace essaiEmplacement
