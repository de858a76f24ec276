// tests/commun.h — aides partagées des tests : comparaison à une tolérance
// nommée et capture des deux canaux de la console.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "modele/console.h" // consoleChoisit(), consoleDestination()

// Tolérances nommées.
constexpr double TOL_FLOAT = 1e-6; // un float autour de 1
constexpr double TOL_PIXEL = 1.0;  // un pixel de rendu

// Égalité à une tolérance près, avec les trois valeurs dans le message.
inline ::testing::AssertionResult procheDe(double attendu, double obtenu, double tolerance)
{
    if (std::fabs(attendu - obtenu) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "attendu " << attendu << ", obtenu " << obtenu << ", tolérance " << tolerance;
}

// Capture de la console le temps de sa vie : chaque canal choisi s'ajoute à
// son texte, l'autre reste où il allait ; la destination d'avant revient à
// la fin, même sur une exception.
class captureConsole
{
  public:
    explicit captureConsole(bool sortie = true, bool erreur = true) : avant_(consoleDestination())
    {
        destinationConsole capture = avant_;
        if (sortie)
            capture.sortie = {CANAL_TEXTE, nullptr, &sortie_};
        if (erreur)
            capture.erreur = {CANAL_TEXTE, nullptr, &erreur_};
        consoleChoisit(&capture);
    }
    ~captureConsole()
    {
        consoleChoisit(&avant_);
    }
    captureConsole(const captureConsole &) = delete;
    captureConsole &operator=(const captureConsole &) = delete;

    const std::string &sortie() const
    {
        return sortie_;
    }
    const std::string &erreur() const
    {
        return erreur_;
    }

  private:
    std::string sortie_;
    std::string erreur_;
    destinationConsole avant_;
};

// La sortie standard de la console pendant l'exécution de f.
template <typename F> std::string sortieDe(F f)
{
    captureConsole capture(true, false);
    f();
    return capture.sortie();
}

// La sortie d'erreur de la console pendant l'exécution de f.
template <typename F> std::string erreurDe(F f)
{
    captureConsole capture(false, true);
    f();
    return capture.erreur();
}
