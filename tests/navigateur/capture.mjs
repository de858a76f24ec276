// tests/navigateur/capture.mjs — la capture de la page entière que montre le
// README, sur l'écran d'un petit portable : l'expérience préparée « aa »
// (kink voyageur) chargée par la liste de la page, quelques secondes de
// mouvement, les commandes de la page à droite. Les tests la refont dans
// build/navigateur ; lancé seul, ce script remplace celle du README :
//
//     node tests/navigateur/capture.mjs [docs/navigateur.jpg]
//
// (après bash scripts/web.sh --construire et npm ci --prefix tests/navigateur).

import { statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { RACINE, demarreServeur, lanceNavigateur, ouvre } from './outils.mjs';

export const TAILLE = { largeur: 1366, hauteur: 768 };

// Rend la taille du fichier JPEG écrit dans chemin.
export async function capturePage(navigateur, serveur, chemin) {
    const vue = await ouvre(navigateur, serveur, { largeur: TAILLE.largeur, hauteur: TAILLE.hauteur });
    await vue.page.selectOption('#experience', 'a');
    await vue.page.click('#charger');
    await vue.attend('erreur', 'Initialisation des positions aa\n');
    await vue.touches('F6'); // une ligne de plus dans la console
    await vue.attendCycles(25); // le kink a fait un bout de chemin
    await vue.page.screenshot({ path: chemin, type: 'jpeg', quality: 70 });
    if (vue.erreurs.length)
        throw new Error('erreurs dans la page : ' + vue.erreurs.join('\n'));
    await vue.ferme();
    return statSync(chemin).size;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const chemin = path.resolve(process.argv[2] ?? path.join(RACINE, 'docs', 'navigateur.jpg'));
    const serveur = await demarreServeur();
    const navigateur = await lanceNavigateur();
    try {
        const taille = await capturePage(navigateur, serveur, chemin);
        console.log(`${chemin} : ${taille} octets`);
    } finally {
        await navigateur.close();
        serveur.arrete();
    }
}
