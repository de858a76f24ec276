// controleur/options.cpp — options de la ligne de commande : valeurs par
// défaut, lecture mot par mot, validateurs (un code pour tous, lu dans la
// table des paramètres) et texte d'aide.
#include "controleur/options.h"

#include <cfloat>  // FLT_MAX
#include <cstring> // strcmp()
#include <limits>  // infinity()

#include "modele/console.h"    // consoleSortie()
#include "modele/numerique.h"  // numeriqueLitEntier(), numeriqueLitReel()
#include "modele/parametres.h" // noms, défauts, bornes et indices des options

namespace
{

// Un réel lu comme atof puis arrondi au float, sans conversion hors du
// domaine du float : au-delà, l'infini de même signe (refusé ensuite).
float versFloat(double x)
{
    if (x > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (x < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(x); // NaN reste NaN
}

// Le validateur d'une option entière, écrit une fois : le mot lu comme atoi,
// pris selon le genre du paramètre.
statutValeur optionEntiere(const parametreEntier *p, int *membre, const char *mot)
{
    const int valeur = numeriqueLitEntier(mot);
    if (parametreEntierPris(p, valeur)) {
        *membre = valeur;
        consoleSortie("Option %s valide, %s = %d\n", p->nom, p->nom, *membre);
        return VALEUR_PRISE;
    }
    consoleSortie("Option %s non valide, %s = %d\n", p->nom, p->nom, *membre);
    consoleSortie("%s", p->textes.indice);
    return VALEUR_REFUSEE;
}

// Le validateur d'une option réelle : le mot lu comme atof, arrondi au
// float, puis comparé en double aux bornes (NaN est refusé).
statutValeur optionReelle(const parametreReel *p, float *membre, const char *mot)
{
    const float valeur = versFloat(numeriqueLitReel(mot));
    if (parametreAccepteDouble(p, static_cast<double>(valeur))) {
        *membre = valeur;
        consoleSortie("Option %s valide, %s = %f\n", p->nom, p->nom, static_cast<double>(*membre));
        return VALEUR_PRISE;
    }
    consoleSortie("Option %s non valide, %s = %f\n", p->nom, p->nom, static_cast<double>(*membre));
    consoleSortie("%s", p->textes.indice);
    return VALEUR_REFUSEE;
}

// Les mots de la ligne de commande, dans l'ordre où ils sont comparés.
struct motOption {
    const char *mot;
    validateurOption validateur;
};
const motOption MOTS[] = {
    {"modePause", optionsModePause}, {"duree", optionsDuree},     {"dt", optionsDt},
    {"nombre", optionsNombre},       {"soliton", optionsSoliton}, {"support", optionsSupport},
    {"equation", optionsEquation},
};

} // namespace

int donneesOptions(options *options)
{
    options->fond = FOND_DEFAUT;
    options->modePause = PARAMETRE_MODE_PAUSE.defaut;
    options->duree = PARAMETRE_DUREE.defaut;
    options->dt = parametreDefaut(&PARAMETRE_DT);
    options->nombre = PARAMETRE_NOMBRE.defaut;
    options->equation = PARAMETRE_EQUATION.defaut;
    options->soliton = PARAMETRE_SOLITON.defaut;
    options->support = PARAMETRE_SUPPORT.defaut;
    return 0;
}

statutValeur optionsModePause(options *options, const char *mot)
{
    return optionEntiere(&PARAMETRE_MODE_PAUSE, &options->modePause, mot);
}

statutValeur optionsDuree(options *options, const char *mot)
{
    return optionEntiere(&PARAMETRE_DUREE, &options->duree, mot);
}

statutValeur optionsDt(options *options, const char *mot)
{
    return optionReelle(&PARAMETRE_DT, &options->dt, mot);
}

statutValeur optionsNombre(options *options, const char *mot)
{
    return optionEntiere(&PARAMETRE_NOMBRE, &options->nombre, mot);
}

statutValeur optionsSoliton(options *options, const char *mot)
{
    return optionEntiere(&PARAMETRE_SOLITON, &options->soliton, mot);
}

statutValeur optionsSupport(options *options, const char *mot)
{
    return optionEntiere(&PARAMETRE_SUPPORT, &options->support, mot);
}

statutValeur optionsEquation(options *options, const char *mot)
{
    return optionEntiere(&PARAMETRE_EQUATION, &options->equation, mot);
}

validateurOption optionsValidateur(const char *mot)
{
    for (const motOption &option : MOTS)
        if (std::strcmp(mot, option.mot) == 0)
            return option.validateur;
    return nullptr;
}

statutOptions optionsTraitement(options *options, int nb, char *opt[])
{
    for (int i = 0; i < nb; i++) {
        if (opt[i] == nullptr)
            continue;
        // Le mot de valeur n'est pas sauté : il est comparé à son tour.
        const validateurOption validateur = optionsValidateur(opt[i]);
        if (validateur != nullptr && i + 1 < nb && opt[i + 1] != nullptr)
            validateur(options, opt[i + 1]);
        if (std::strcmp(opt[i], "aide") == 0 || std::strcmp(opt[i], "help") == 0)
            return OPTIONS_AIDE;
    }
    return OPTIONS_LUES;
}

void optionsAide()
{
    static const char *const AVANT[] = {
        "\nAIDE DE Vorn2",
        "\n\tCOMMANDE DU CLAVIER\n",
        "\ta, q : augmenter, diminuer le couplage",
        "\tz, s : augmenter, diminuer la masse\n",
        "\te, d : diminuer, augmenter la dissipation",
        "\tr, f : retire, forme la dissipation",
        "\tv : forme l'extrémité absorbante\n",
        "\tt, g : augmenter, diminuer la gravitation",
        "\ty, h : ajoute, enlève un déphasage de 2pi\n",
        "\tw : conditions aux limites périodique",
        "\tx : extrémités libres",
        "\tc : extrémités fixe",
        "\tb, n : fixe une extrémité, libère l'autre\n",
        "\tflêche droite : allume, éteint le courant Josephson",
        "\tflêches haut, bas : augmente diminue l'intensité",
        "\tflêche gauche : change le sens du courant\n",
        "\tu, j : augmenter, diminuer l'amplitude du générateur",
        "\ti : démarre une impulsion",
        "\to : démarre, éteint le générateur",
        "\tl : démarre le signal carrée",
        "\tp, m : augmenter, diminuer la fréquence\n",
        "\tF5, F6, F7 : affiche les observables\n",
        "\tF8 : Représentation du support de la chaîne\n",
        "\tEntrée : change le mode temporel\n",
        "\t+, - : augmente, diminue la vitesse de la simulation",
        "\tF9, F10, F11, F12 : diminue, augmente la vitesse de la simulation\n",
        "\n\tCOMMANDE DE LA SOURIS DANS LA ZONE DE LA CHAÎNE\n",
        "\tLorsque le bouton de la souris est maintenu, les mouvements de celle-ci",
        "\tpermettent la rotation du point de vue de l'observateur.\n",
        "\tLorsque la molette est activée, la distance du point de vue varie.",
        "\n\tCOMMANDE DE LA SOURIS DANS LA ZONE DE DROITE\n",
        "\tLa molette permet la variation des paramètres.\n",
        "\tLe bouton de la souris permet de changer",
        "\t\tles conditions aux limites,",
        "\t\tla forme de la dissipation,",
        "\t\tl'amplitude du courant josephson,",
        "\t\tl'amplitude du moteur périodique,",
        "\t\tla fréquence du moteur périodique",
        "\n\tCOMMANDE DE LA SOURIS DANS LA ZONE DU BAS\n",
        "\tLe bouton de la souris permet de changer",
        "\t\tla rotation automatique du point de vue,",
        "\t\tla célérité de la simulation,",
        "\t\tl'initialisation de la position de la chaîne,",
        "\t\tl'initialisation des paramètres de la chaîne,",
        "\n\tOPTIONS DE LA LIGNE DE COMMANDE ()\n",
        "support\t\t0, 1 ou -1 \t\tgraphisme du support (F8)",
        "modePause\t -1 ou 1\t\tÉvolution système (espace)",
    };
    for (const char *ligne : AVANT)
        consoleSortie("%s\n", ligne);
    consoleSortie("duree\t\t1 <= duree <= %d\tnombre d'évolution du système \n",
                  PARAMETRE_DUREE.maximum);
    consoleSortie("%s\n", "\t\t\t\t\tentre les affichages (F9 F10 F11 F12)");
    consoleSortie("dt\t\t%6.4f <= dt <= %6.3f\t\tdiscrétisation du temps\n", PARAMETRE_DT.minimum,
                  PARAMETRE_DT.maximum);
    consoleSortie("nombre\t\t%d <= nombre <= %d\tNombre de pendule \n", PARAMETRE_NOMBRE.minimum,
                  PARAMETRE_NOMBRE.maximum);
    // L'aide annonce les bornes du soliton un cran au-delà des valeurs prises.
    consoleSortie("soliton\t\t%d <= soliton <= %d\tNombre de soliton initial (y, h) \n",
                  PARAMETRE_SOLITON.minimum - 1, PARAMETRE_SOLITON.maximum + 1);
}
