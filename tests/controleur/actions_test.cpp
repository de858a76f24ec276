// tests/controleur/actions_test.cpp — le nom de chaque ligne de la table des
// commandes est bien celui de sa touche (le README et la page le reprennent :
// touches_test.cpp).
#include "montage.h"

#include <cctype> // toupper()
#include <map>
#include <string>

namespace
{

// Le nom d'une ligne, que le README reprend, désigne bien sa touche : les
// noms de la SDL servent de référence.
TEST(Actions, LeNomDeChaqueLigneEstCeluiDeSaTouche)
{
    const std::map<std::string, std::string> sdl = {
        {"Retour arrière", "Backspace"},
        {"Espace", "Space"},
        {"Entrée", "Return"},
        {"Échap", "Escape"},
        {"→", "Right"},
        {"←", "Left"},
        {"↑", "Up"},
        {"↓", "Down"},
        {"pavé −", "Keypad -"},
        {"pavé +", "Keypad +"},
    };
    const std::map<int, std::string> lettres = {{AVEC_CTRL_MAJ, "Shift+Ctrl+lettre"},
                                                {AVEC_MAJ, "Shift+lettre"},
                                                {AVEC_CTRL, "Ctrl+lettre"}};
    for (const toucheAction &ligne : actionsTouches) {
        SCOPED_TRACE(ligne.nom);
        if (ligne.touche == TOUTE_LETTRE) {
            EXPECT_EQ(lettres.at(ligne.modificateurs), ligne.nom);
            continue;
        }
        EXPECT_EQ(AVEC_RIEN, ligne.modificateurs);
        const std::string nom = ligne.nom;
        // Une lettre porte son nom en minuscule, la SDL le donne en capitale.
        std::string attendu = sdl.count(nom) ? sdl.at(nom) : nom;
        if (attendu.size() == 1)
            attendu[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(attendu[0])));
        EXPECT_EQ(attendu, SDL_GetKeyName(ligne.touche));
    }
}

} // namespace
