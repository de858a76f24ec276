// tests/disque_plein.h — un vrai disque plein pour les essais : un petit
// tmpfs monté sur un répertoire (il faut être root, comme dans la CI), puis
// rempli ; démonté à la fin de l'essai. Sans les droits, l'essai le dit et
// passe son tour (GTEST_SKIP).
#pragma once

#include <gtest/gtest.h>

#include <sys/mount.h> // mount(), umount2()
#include <unistd.h>    // geteuid()

#include <cerrno>
#include <cstring> // strerror()
#include <filesystem>
#include <fstream>
#include <string>

class disquePlein
{
  public:
    // Monte un tmpfs de taille octets sur chemin (créé s'il manque).
    disquePlein(const std::filesystem::path &chemin, size_t octets) : chemin_(chemin)
    {
        if (geteuid() != 0) {
            raison_ = "il faut être root pour monter un tmpfs (la CI l'est)";
            return;
        }
        std::error_code ignore;
        std::filesystem::create_directories(chemin_, ignore);
        const std::string options = "size=" + std::to_string(octets) + ",mode=0755";
        if (mount("vorn2-essai", chemin_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            raison_ = std::string("le tmpfs ne se monte pas ici : ") + std::strerror(errno);
            return;
        }
        monte_ = true;
    }
    ~disquePlein()
    {
        if (monte_)
            umount2(chemin_.c_str(), MNT_DETACH);
    }
    disquePlein(const disquePlein &) = delete;
    disquePlein &operator=(const disquePlein &) = delete;

    bool monte() const
    {
        return monte_;
    }
    const std::string &raison() const
    {
        return raison_;
    }
    // Remplit le disque jusqu'à ce qu'il refuse un octet de plus, sauf
    // reste octets laissés libres.
    void remplit(size_t reste = 0) const
    {
        std::ofstream bourre(chemin_ / "bourre", std::ios::binary);
        const std::string bloc(4096, 'x');
        while (bourre.write(bloc.data(), bloc.size()))
            ;
        bourre.close();
        std::error_code ignore;
        if (reste > 0) {
            const auto taille = std::filesystem::file_size(chemin_ / "bourre", ignore);
            std::filesystem::resize_file(chemin_ / "bourre", taille > reste ? taille - reste : 0,
                                         ignore);
        }
    }

  private:
    std::filesystem::path chemin_;
    bool monte_ = false;
    std::string raison_;
};

// Monte le disque ou passe l'essai, avec la raison.
#define DISQUE_PLEIN_OU_PASSE(disque)                                                              \
    do {                                                                                           \
        if (!(disque).monte())                                                                     \
            GTEST_SKIP() << "disque plein non essayé : " << (disque).raison();                     \
    } while (0)
