// controleur/bibliotheques.h — sous les sanitizers, les bibliothèques
// chargées par la SDL (pilotes X, GL) restent en mémoire jusqu'à la fin du
// processus, pour que le bilan des fuites puisse encore les nommer.
#pragma once

// Construction avec AddressSanitizer : rend résidente chaque bibliothèque
// chargée à cet instant, de sorte que les dlclose de la SDL et de Mesa ne la
// déchargent plus. Ailleurs, ne fait rien. 0 ; 1 si l'une d'elles a résisté.
int bibliothequesGardeChargees();
