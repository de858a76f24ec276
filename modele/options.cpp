// modele/options.cpp — options de la ligne de commande : valeurs par
// défaut, lecture mot par mot, validateurs et texte d'aide.
#include "modele/options.h"

#include <cfloat>  // FLT_MAX
#include <cstdlib> // exit()
#include <cstring> // strcmp()
#include <limits>  // infinity()

#include "modele/console.h"    // consoleSortie(), consoleErreur()
#include "modele/numerique.h"  // numeriqueLitEntier(), numeriqueLitReel()
#include "modele/parametres.h" // défauts et bornes des options

namespace
{

// Un réel lu comme atof puis arrondi au float, sans conversion hors du
// domaine du float : au-delà, l'infini de même signe (refusé ensuite).
float versFloat(double x)
{
    // Converting a double that a float cannot represent is undefined in C++, so the range is
    // tested first: 1e40 becomes infinity. A NaN fails both comparisons and reaches the plain
    // conversion.
    if (x > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (x < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(x); // NaN reste NaN
}

} // namespace

// Must run before optionsTraitement. A validator that refuses a word leaves its field alone and
// prints it, so the field has to hold a value already.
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

void optionsModePause(options *options, const char *mot)
{
    // The integer options share this reading: it stops at the first character that is not a digit,
    // so "12abc" gives 12, a word without digits gives 0, and a number too large for an int is
    // brought back to the nearest limit. No reading error is reported; only the range test that
    // follows can refuse the result.
    int valeur = numeriqueLitEntier(mot);
    // Seules les deux bornes, jamais entre elles.
    if (valeur == PARAMETRE_MODE_PAUSE.maximum || valeur == PARAMETRE_MODE_PAUSE.minimum) {
        options->modePause = valeur;
        consoleSortie("Option modePause valide, modePause = %d\n", options->modePause);
    } else {
        consoleSortie("Option modePause non valide, modePause = %d\n", options->modePause);
        // This text is fixed, like those of support and equation, whereas the other messages print
        // limits taken from the parameter table. If the limits change, the fixed texts have to be
        // edited by hand.
        consoleSortie("\toption modePause : modePause = + ou - 1\n");
    }
}

void optionsDuree(options *options, const char *mot)
{
    int valeur = numeriqueLitEntier(mot);
    if (parametreEntierAccepte(&PARAMETRE_DUREE, valeur)) {
        options->duree = valeur;
        consoleSortie("Option duree valide, duree = %d\n", options->duree);
    } else {
        // The number printed is the one kept, not the one refused: the default, or the value
        // accepted earlier on the same command line.
        consoleSortie("Option duree non valide, duree = %d\n", options->duree);
        consoleSortie("\toption duree : 0 < duree < %d\n", PARAMETRE_DUREE.maximum);
    }
}

void optionsDt(options *options, const char *mot)
{
    // The rounding to float comes before the test, so the number compared with the limits is the
    // very one that will be stored: "0.1" is tested as 0.10000000149. In the default C locale a
    // decimal comma ends the reading, and "0,01" gives 0.
    float valeur = versFloat(numeriqueLitReel(mot));
    // Le float lu face aux bornes en double ; NaN est refusé.
    if (parametreAccepteDouble(&PARAMETRE_DT, static_cast<double>(valeur))) {
        options->dt = valeur;
        consoleSortie("Option dt valide, dt = %f\n", static_cast<double>(options->dt));
    } else {
        consoleSortie("Option dt non valide, dt = %f\n", static_cast<double>(options->dt));
        consoleSortie("\toption dt : %f < dt < %6.3f\n", PARAMETRE_DT.minimum,
                      PARAMETRE_DT.maximum);
    }
}

void optionsNombre(options *options, const char *mot)
{
    // A decimal part is dropped without a message: "10.7" is read as 10, because the reading stops
    // at the point.
    int valeur = numeriqueLitEntier(mot);
    if (parametreEntierAccepte(&PARAMETRE_NOMBRE, valeur)) {
        options->nombre = valeur;
        consoleSortie("Option nombre valide, nombre = %d\n", options->nombre);
    } else {
        consoleSortie("Option nombre non valide, nombre = %d\n", options->nombre);
        consoleSortie("\toption nombre : 0.0 < nombre < %d\n", PARAMETRE_NOMBRE.maximum);
    }
}

void optionsSoliton(options *options, const char *mot)
{
    int valeur = numeriqueLitEntier(mot);
    if (parametreEntierAccepte(&PARAMETRE_SOLITON, valeur)) {
        options->soliton = valeur;
        consoleSortie("Option soliton valide, soliton = %d\n", options->soliton);
    } else {
        consoleSortie("Option soliton non valide, soliton = %d\n", options->soliton);
        // The message uses strict signs, so each limit is printed one step outside the accepted
        // range: a range of -2 to 2 would show as -3 < soliton < 3.
        consoleSortie("\toption soliton : %d < soliton < %d\n", PARAMETRE_SOLITON.minimum - 1,
                      PARAMETRE_SOLITON.maximum + 1);
    }
}

void optionsSupport(options *options, const char *mot)
{
    // A word without digits reads as 0, which the message below lists among the possible values,
    // so a mistyped word is not told apart from a real 0.
    int valeur = numeriqueLitEntier(mot);
    if (parametreEntierAccepte(&PARAMETRE_SUPPORT, valeur)) {
        options->support = valeur;
        consoleSortie("Option support valide, support = %d\n", options->support);
    } else {
        consoleSortie("Option support non valide, support = %d\n", options->support);
        consoleSortie("\toption support = -1, +1 ou 0 : support plein, support transparent, sans "
                      "support\n");
    }
}

void optionsEquation(options *options, const char *mot)
{
    int valeur = numeriqueLitEntier(mot);
    if (parametreEntierAccepte(&PARAMETRE_EQUATION, valeur)) {
        options->equation = valeur;
        consoleSortie("Option equation valide, equation = %d\n", options->equation);
    } else {
        consoleSortie("Option equation non valide, equation = %d\n", options->equation);
        consoleSortie("\toption equation : 1 < equation < 5\n");
    }
}

int optionsTraitement(options *options, int nb, char *opt[])
{
    // The parameter options hides the type of the same name in this function, so the validator's
    // signature has to say struct options.
    struct motOption {
        const char *mot;
        void (*validateur)(struct options *, const char *);
    };
    // The table links each word to its validator. A new option needs an entry here, a validator
    // with the same signature, a default in donneesOptions and a line in optionsAide.
    static const motOption MOTS[] = {
        {"modePause", optionsModePause}, {"duree", optionsDuree},     {"dt", optionsDt},
        {"nombre", optionsNombre},       {"soliton", optionsSoliton}, {"support", optionsSupport},
        {"equation", optionsEquation},
    };

    // Each word is examined in turn, opt[0] included. With "nombre 100 dt 0.01", "nombre" receives
    // "100", "100" then matches nothing, and "dt" receives "0.01". With "nombre dt 0.01", nombre
    // reads "dt" as 0 and dt is still handled on the next pass. An unknown word, or an option in
    // last place without its value, is passed over in silence; when an option is repeated, the
    // last accepted value stays.
    for (int i = 0; i < nb; i++) {
        // strcmp requires a real string, so an empty entry is skipped before the comparisons.
        if (opt[i] == nullptr)
            continue;
        for (const motOption &option : MOTS) {
            // Le mot de valeur n'est pas sauté : il est comparé à son tour.
            if (std::strcmp(opt[i], option.mot) == 0 && i + 1 < nb && opt[i + 1] != nullptr)
                option.validateur(options, opt[i + 1]);
        }
        // Help is tested for each word, even one just used as a value. It ends the program, so the
        // words after it are not read, while the validators already called have printed their
        // messages.
        if (std::strcmp(opt[i], "aide") == 0 || std::strcmp(opt[i], "help") == 0)
            optionsAide();
    }
    return 0;
}

void optionsAide()
{
    // These lines hold no computed value. Those that quote a limit are printed separately further
    // down, so that they follow the parameter table. An entry ending with a line break leaves a
    // blank line after it.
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
    // Each line is passed as an argument of "%s" and not as the format, so a percent sign added to
    // the help text would be printed as it stands.
    for (const char *ligne : AVANT)
        consoleSortie("%s\n", ligne);
    // Unlike the refusal message of optionsDuree, the help gives the limits as included: the
    // largest value shown is itself accepted.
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

    // This last line goes through consoleErreur while the help itself goes through consoleSortie.
    // The function does not return: the program ends with status 1, so the caller must not count
    // on any work placed after it.
    consoleErreur("\nSortie de Vorn2\n");
    // Sortie normale : les tampons de la console sont vidés.
    exit(1);
}
