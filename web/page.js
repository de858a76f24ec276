// web/page.js — la page autour du programme, placée par emcc avant son code
// (--pre-js) : les mots de l'adresse deviennent la ligne de commande, les
// deux flux s'écrivent dans la console sous le canevas, le canevas donne sa
// taille en pixels de l'écran, les boutons envoient les touches que le
// navigateur garde pour lui, et IndexedDB garde les états enregistrés d'une
// visite à l'autre.

(function () {
    'use strict';

    const DOSSIER = '/donnees/enregistrement'; // chemin relatif du programme, depuis /
    const PREPARES = '/prepares'; // états préparés, chargés avec les images
    const LIGNES_AFFICHEES = 2000; // la console de la page ; la transcription garde tout

    // Touches SDL envoyées par les boutons (SDLK_* et KMOD_*).
    const SDLK_F11 = 0x40000044;
    const SDLK_F12 = 0x40000045;
    const KMOD_LSHIFT = 0x0001;
    const KMOD_LCTRL = 0x0040;

    const $ = (id) => document.getElementById(id);
    const canevas = $('canvas');
    const console_ = $('console');
    const etat = $('etat');

    // ?nombre=300&equation=2 donne « nombre 300 equation 2 » ; un mot sans
    // « = » passe seul (?aide). Le programme juge les mots comme sur le bureau.
    function motsDeLAdresse(recherche) {
        const mots = [];
        for (const morceau of recherche.replace(/^\?/, '').split('&')) {
            if (morceau === '')
                continue;
            const egal = morceau.indexOf('=');
            const brut = egal < 0 ? [morceau] : [morceau.slice(0, egal), morceau.slice(egal + 1)];
            for (const mot of brut) {
                try {
                    mots.push(decodeURIComponent(mot.replace(/\+/g, ' ')));
                } catch (e) { // %zz : le mot tel qu'il est écrit
                    mots.push(mot);
                }
            }
        }
        return mots;
    }

    // Transcription : [flux, ligne], flux « sortie » ou « erreur » pour le
    // programme, « page » pour ce que la page ajoute.
    const transcription = [];
    function ecrit(flux, texte) {
        transcription.push([flux, texte]);
        const ligne = document.createElement('span');
        ligne.className = flux;
        ligne.textContent = texte + '\n';
        const enBas = console_.scrollTop + console_.clientHeight >= console_.scrollHeight - 4;
        console_.appendChild(ligne);
        while (console_.childNodes.length > LIGNES_AFFICHEES)
            console_.removeChild(console_.firstChild);
        if (enBas)
            console_.scrollTop = console_.scrollHeight;
        (flux === 'sortie' ? console.log : console.info)(texte);
    }
    function signale(texte) {
        ecrit('page', texte);
    }

    function montreEtat(texte) {
        etat.textContent = texte;
        etat.hidden = texte === '';
    }

    // --- états enregistrés : IndexedDB après chaque enregistrement terminé ---
    //
    // Les fichiers du programme vivent en mémoire (donnees/enregistrement) ;
    // une base IndexedDB en garde une copie, un fichier par clé. On n'y fait
    // qu'ajouter ou remplacer les fichiers que le programme vient d'écrire,
    // jamais effacer : deux onglets ouverts ne se reprennent rien.

    const BASE = 'vorn2';
    const MAGASIN = 'enregistrements';
    const synchro = {base: null, enCours: false, enEchec: false, planifiee: false};
    const enAttente = new Set(); // fichiers écrits pas encore gardés par IndexedDB
    const bilan = {reussies: 0, echouees: 0}; // synchronisations terminées, pour les tests

    function texteErreur(erreur) {
        return (erreur && (erreur.name || erreur.message)) || String(erreur);
    }

    function ouvreBase() {
        if (synchro.base)
            return synchro.base;
        synchro.base = new Promise((resoudre, rejeter) => {
            const demande = indexedDB.open(BASE, 1);
            demande.onupgradeneeded = () => demande.result.createObjectStore(MAGASIN);
            demande.onsuccess = () => resoudre(demande.result);
            demande.onerror = () => rejeter(demande.error);
            demande.onblocked = () => rejeter(new Error('base bloquée par un autre onglet'));
        });
        synchro.base.catch(() => {
            synchro.base = null; // nouvel essai à la prochaine demande
        });
        return synchro.base;
    }

    // Une transaction sur le magasin ; faire(magasin) y dépose ses demandes.
    // La promesse est tenue quand la transaction est complète.
    async function transaction(mode, faire) {
        const base = await ouvreBase();
        return new Promise((resoudre, rejeter) => {
            let t;
            try {
                t = base.transaction(MAGASIN, mode);
                const resultat = faire(t.objectStore(MAGASIN));
                t.oncomplete = () => resoudre(resultat);
            } catch (e) {
                if (t)
                    t.abort();
                rejeter(e);
                return;
            }
            t.onerror = () => rejeter(t.error);
            t.onabort = () => rejeter(t.error || new Error('transaction abandonnée'));
        });
    }

    // Garde tous les fichiers en attente, une synchronisation à la fois. Un
    // échec les laisse en attente (et en mémoire) : la suivante les reprend.
    async function synchronise() {
        if (synchro.enCours || enAttente.size === 0)
            return;
        synchro.enCours = true;
        const noms = [...enAttente];
        enAttente.clear();
        try {
            await transaction('readwrite', (magasin) => {
                for (const nom of noms) {
                    const chemin = DOSSIER + '/' + nom;
                    if (FS.analyzePath(chemin).exists)
                        magasin.put(FS.readFile(chemin), nom);
                }
            });
            bilan.reussies++;
            if (synchro.enEchec) {
                synchro.enEchec = false;
                signale('Synchronisation IndexedDB rétablie : tous les états enregistrés sont gardés.');
            }
        } catch (erreur) {
            for (const nom of noms)
                enAttente.add(nom);
            bilan.echouees++;
            synchro.enEchec = true;
            signale('ERREUR de synchronisation IndexedDB (' + texteErreur(erreur) + ') : ' +
                    'les états enregistrés restent en mémoire pour cette visite ; ' +
                    'nouvel essai au prochain enregistrement.');
        }
        synchro.enCours = false;
        if (enAttente.size > 0 && !synchro.enEchec)
            planifie(); // écrits pendant l'envoi
    }

    function planifie() {
        if (synchro.planifiee)
            return;
        synchro.planifiee = true;
        setTimeout(() => {
            synchro.planifiee = false;
            synchronise();
        }, 0);
    }

    // Un enregistrement écrit chaque fichier à côté puis le renomme, les deux
    // pendant un même événement : la synchronisation part juste après.
    function surveilleEnregistrements() {
        const renomme = FS.rename;
        FS.rename = function (ancien, nouveau) {
            const resultat = renomme.apply(this, arguments);
            const chemin = PATH_FS.resolve(String(nouveau));
            if (PATH.dirname(chemin) === DOSSIER) {
                enAttente.add(PATH.basename(chemin));
                planifie();
            }
            return resultat;
        };
    }

    // Avant le programme : le dossier en mémoire, rempli de ce que la base garde.
    function rechargeEnregistrements() {
        FS.mkdirTree(DOSSIER);
        addRunDependency('vorn2-indexeddb');
        transaction('readonly', (magasin) => {
            const fichiers = [];
            magasin.openCursor().onsuccess = (e) => {
                const curseur = e.target.result;
                if (curseur) {
                    fichiers.push([String(curseur.key), curseur.value]);
                    curseur.continue();
                }
            };
            return fichiers;
        }).then((fichiers) => {
            // (pas de décomposition dans for…of : l'optimiseur d'emcc 3.1.6 la perd)
            for (const fichier of fichiers) {
                if (fichier[0].indexOf('/') < 0)
                    FS.writeFile(DOSSIER + '/' + fichier[0], new Uint8Array(fichier[1]));
            }
        }, (erreur) => {
            synchro.enEchec = true;
            signale('ERREUR IndexedDB (' + texteErreur(erreur) + ') : les états enregistrés ' +
                    'ne dureront que le temps de la visite.');
        }).finally(() => removeRunDependency('vorn2-indexeddb'));
    }

    // Les états préparés viennent toujours de cette construction ; la base ne
    // garde que ce que le programme écrit, les emplacements d'une lettre.
    function copiePrepares() {
        for (const nom of FS.readdir(PREPARES)) {
            if (nom !== '.' && nom !== '..')
                FS.writeFile(DOSSIER + '/' + nom, FS.readFile(PREPARES + '/' + nom));
        }
    }

    // --- la page autour du canevas ---

    let enMarche = false;
    function demarre() {
        enMarche = true;
        canevas.classList.add('pret');
        montreEtat('');
        for (const bouton of document.querySelectorAll('header button, header select'))
            bouton.disabled = false;
        canevas.focus();
    }

    function touche(sym, mod) {
        if (!enMarche)
            return;
        Module._navigateurTouche(sym, mod);
        canevas.focus(); // les touches suivantes vont de nouveau au programme
    }

    function lettre(id) {
        return $(id).value.charCodeAt(0);
    }

    function relieBoutons() {
        // Ce qui attend encore après un échec part aussi quand la page se cache.
        document.addEventListener('visibilitychange', () => {
            if (document.visibilityState === 'hidden')
                synchronise();
        });
        $('charger').onclick = () => touche(lettre('experience'), KMOD_LCTRL);
        $('enregistrer').onclick = () => touche(lettre('emplacement'), KMOD_LSHIFT | KMOD_LCTRL);
        $('recharger').onclick = () => touche(lettre('emplacement'), KMOD_LSHIFT);
        $('f11').onclick = () => touche(SDLK_F11, 0);
        $('f12').onclick = () => touche(SDLK_F12, 0);
        $('arreter').onclick = () => {
            if (enMarche)
                Module._navigateurArret();
        };
        // Le programme ne lit le clavier que canevas actif : un clic le
        // rend actif (la SDL empêche l'action par défaut du clic).
        canevas.addEventListener('pointerdown', () => canevas.focus());
        // Le bouton droit agit comme le gauche : pas de menu par-dessus.
        canevas.addEventListener('contextmenu', (e) => e.preventDefault());
        canevas.addEventListener('webglcontextlost', (e) => {
            e.preventDefault();
            signale('Le contexte WebGL est perdu : recharger la page.');
        });
    }

    Module['arguments'] = motsDeLAdresse(window.location.search);
    Module['canvas'] = canevas;
    Module['print'] = (texte) => ecrit('sortie', texte);
    Module['printErr'] = (texte) => ecrit('erreur', texte);
    Module['vorn2Transcription'] = transcription;
    Module['vorn2Synchronisations'] = bilan;

    // Le canevas occupe la scène, calé sur les pixels de l'écran : un pixel
    // du programme tombe sur un pixel de l'écran, sans rééchantillonnage.
    // Rend sa taille en pixels de l'écran, [largeur, hauteur].
    const scene = $('scene');
    const place = {gauche: '', haut: '', largeur: '', hauteur: ''};
    function cale() {
        const s = scene.getBoundingClientRect();
        const d = window.devicePixelRatio || 1;
        const x0 = Math.ceil(s.left * d - 0.01), y0 = Math.ceil(s.top * d - 0.01);
        const l = Math.max(0, Math.floor(s.right * d + 0.01) - x0);
        const h = Math.max(0, Math.floor(s.bottom * d + 0.01) - y0);
        const voulue = {gauche: (x0 / d - s.left) + 'px', haut: (y0 / d - s.top) + 'px',
                        largeur: l / d + 'px', hauteur: h / d + 'px'};
        if (voulue.gauche !== place.gauche || voulue.haut !== place.haut ||
            voulue.largeur !== place.largeur || voulue.hauteur !== place.hauteur) {
            Object.assign(place, voulue);
            Object.assign(canevas.style, {left: voulue.gauche, top: voulue.haut,
                                          width: voulue.largeur, height: voulue.hauteur});
        }
        return [l, h];
    }

    // Taille voulue pour la fenêtre du programme, en pixels de l'écran, à
    // chaque tour de boucle : la largeur (i = 0) puis la hauteur (i = 1) ; 0
    // pour une scène cachée. Le premier appel dit que le programme tourne.
    let taille = [0, 0];
    Module['vorn2Taille'] = (i) => {
        if (!enMarche)
            demarre();
        if (i === 0)
            taille = cale();
        return taille[i];
    };

    Module['setStatus'] = (texte) => {
        const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(texte);
        if (m)
            montreEtat('Chargement des données… ' + Math.floor((100 * m[1]) / m[2]) + ' %');
        else if (texte && !enMarche)
            montreEtat('Préparation…');
    };
    let fini = false;
    Module['onExit'] = (statut) => {
        if (fini) // emcc 3.1.6 prévient deux fois
            return;
        fini = true;
        enMarche = false;
        for (const bouton of document.querySelectorAll('header button, header select'))
            bouton.disabled = true;
        montreEtat('Vorn2 s\'est arrêté (statut ' + statut + '). Recharger la page pour le relancer.');
        signale('Vorn2 s\'est arrêté (statut ' + statut + ').');
    };
    Module['onAbort'] = (raison) => {
        enMarche = false;
        montreEtat('Vorn2 s\'est interrompu. Recharger la page pour le relancer.');
        signale('Vorn2 s\'est interrompu : ' + raison);
    };
    Module['preRun'] = (Module['preRun'] || []).concat([() => {
        // Le clavier va au programme quand le canevas est actif, pas quand
        // une liste ou un bouton de la page l'est.
        ENV['SDL_EMSCRIPTEN_KEYBOARD_ELEMENT'] = '#canvas';
        rechargeEnregistrements();
    }]);
    Module['onRuntimeInitialized'] = () => {
        copiePrepares();
        surveilleEnregistrements();
    };

    relieBoutons();
    montreEtat('Chargement…');
})();
