// web/page.js — la page autour du programme, placée par emcc avant son code
// (--pre-js) : les mots de l'adresse deviennent la ligne de commande, les
// deux flux s'écrivent dans la console, le canevas donne sa taille en pixels
// CSS, le clavier ne va au programme que depuis le canevas, les doigts y
// agissent comme la souris, les commandes de la page passent par les
// fonctions exportées de controleur/navigateur.cpp, IndexedDB garde les états
// enregistrés, et le lien d'état, l'image et les données se font ici.

(function () {
    'use strict';

    const DOSSIER = '/donnees/enregistrement'; // chemin relatif du programme, depuis /
    const PREPARES = '/prepares'; // états préparés, chargés avec les images
    const LIGNES_AFFICHEES = 2000; // la console de la page ; la transcription garde tout
    // Le canevas n'est jamais plus petit que la fenêtre de départ du bureau,
    // pour laquelle le panneau est dessiné : ses textes restent lisibles.
    const LARGEUR_MIN = 868;
    const HAUTEUR_MIN = 626;
    const POSITIONS_CURSEUR = 200; // crans d'un curseur, sur une échelle logarithmique
    const PAS_ROTATIF = 12; // pixels CSS de glissé vertical par cran d'un rotatif
    const FACTEUR_PINCE = 1.03; // écart des doigts par cran de la taille de la vue
    const LIEN_PREFIXE = '#etat=';
    const LIEN_FORMAT = '1'; // gzip, puis base64 des adresses
    const LIEN_OCTETS_MAX = 1 << 16; // au-delà de tout état de 601 pendules

    // Touches SDL (SDLK_* et KMOD_*) et bouton du bas des positions initiales.
    const SDLK = {
        RETURN: 0x0d, SPACE: 0x20, F9: 0x40000042, F10: 0x40000043, F11: 0x40000044,
        F12: 0x40000045,
    };
    const KMOD_LSHIFT = 0x0001;
    const KMOD_LCTRL = 0x0040;
    const BOUTON_BAS_CENT = 8;
    const BOUTON_BAS_MOTIF_1 = 11;

    const $ = (id) => document.getElementById(id);
    const canevas = $('canvas');
    const scene = $('scene');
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

    // --- la console et les annonces ---------------------------------------
    //
    // Transcription : [flux, ligne], flux « sortie » ou « erreur » pour le
    // programme, « page » pour ce que la page ajoute. La console est un volet
    // fermé au départ, qu'aucun lecteur d'écran ne lit ligne à ligne ; les
    // messages de la page passent aussi par l'annonce (role="status").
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

    // L'annonce reste lisible un moment par-dessus le canevas (un échec plus
    // longtemps), puis se retire ; son texte reste le dernier message.
    let retrait = 0;
    function annonce(texte, echec = false) {
        const zone = $('annonce');
        zone.textContent = texte;
        zone.classList.toggle('echec', echec);
        zone.hidden = false;
        clearTimeout(retrait);
        retrait = setTimeout(() => {
            zone.hidden = true;
        }, echec ? 20000 : 8000);
    }

    function signale(texte, echec = false) {
        ecrit('page', texte);
        annonce(texte, echec);
    }

    function montreEtat(texte, echec = false) {
        etat.textContent = texte;
        etat.hidden = texte === '';
        etat.classList.toggle('echec', echec);
        if (echec)
            etat.setAttribute('role', 'alert');
    }

    // Un échec avant le démarrage : dit sur le canevas et dans l'annonce.
    function echecDuDemarrage(texte) {
        montreEtat(texte, true);
        annonce(texte, true);
        $('annonce').hidden = true; // le canevas le montre déjà, en alerte
        $('courante').textContent = 'Vorn2 n\'a pas démarré';
        ecrit('page', texte);
    }

    // --- états enregistrés : IndexedDB après chaque enregistrement terminé ---
    //
    // Les fichiers du programme vivent en mémoire (donnees/enregistrement) ;
    // une base IndexedDB en garde une copie, un fichier par clé. On n'y fait
    // qu'ajouter ou remplacer les fichiers que le programme vient d'écrire,
    // jamais effacer : deux onglets ouverts ne se reprennent rien. Quand la
    // page revient au premier plan ou qu'on ouvre la liste, elle relit la
    // base : un enregistrement fait dans un autre onglet y paraît.

    const BASE = 'vorn2';
    const MAGASIN = 'enregistrements';
    const synchro = {base: null, enCours: false, enEchec: false, planifiee: false};
    const enAttente = new Set(); // fichiers écrits pas encore gardés par IndexedDB
    const bilan = {reussies: 0, echouees: 0, relectures: 0}; // pour les tests
    const LETTRES = 'abcdefghijklmnopqrstuvwxyz';
    const FICHIER_EMPLACEMENT = /^(?:parametre|position)_([a-z])\.vorn$/;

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

    // Tous les fichiers de la base, [nom, octets], en une transaction.
    function lisBase() {
        return transaction('readonly', (magasin) => {
            const fichiers = [];
            magasin.openCursor().onsuccess = (e) => {
                const curseur = e.target.result;
                if (curseur) {
                    fichiers.push([String(curseur.key), new Uint8Array(curseur.value)]);
                    curseur.continue();
                }
            };
            return fichiers;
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
            for (const nom of noms) {
                const m = /^position_([a-z])\.vorn$/.exec(nom);
                if (m)
                    annonce('Emplacement ' + m[1] + ' enregistré, gardé dans ce navigateur.');
            }
        } catch (erreur) {
            for (const nom of noms)
                enAttente.add(nom);
            bilan.echouees++;
            synchro.enEchec = true;
            signale('ERREUR de synchronisation IndexedDB (' + texteErreur(erreur) + ') : ' +
                    'les états enregistrés restent en mémoire pour cette visite ; ' +
                    'nouvel essai au prochain enregistrement.', true);
        }
        synchro.enCours = false;
        if (enAttente.size > 0 && !synchro.enEchec)
            planifie(); // écrits pendant l'envoi
        montreEmplacements();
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
        lisBase().then((fichiers) => {
            // (pas de décomposition dans for…of : l'optimiseur d'emcc 3.1.6 la perd)
            for (const fichier of fichiers) {
                if (fichier[0].indexOf('/') < 0)
                    FS.writeFile(DOSSIER + '/' + fichier[0], fichier[1]);
            }
        }, (erreur) => {
            synchro.enEchec = true;
            signale('ERREUR IndexedDB (' + texteErreur(erreur) + ') : les états enregistrés ' +
                    'ne dureront que le temps de la visite.', true);
        }).finally(() => removeRunDependency('vorn2-indexeddb'));
    }

    function octetsDuFichier(chemin) {
        return FS.analyzePath(chemin).exists ? FS.readFile(chemin) : null;
    }

    function memesOctets(a, b) {
        if (!a || !b || a.length !== b.length)
            return false;
        for (let i = 0; i < a.length; i++)
            if (a[i] !== b[i])
                return false;
        return true;
    }

    // Ce que d'autres onglets ont enregistré depuis : les fichiers de la base
    // qui diffèrent de ceux de la mémoire, sauf ceux que cet onglet n'a pas
    // encore envoyés.
    let relectureEnCours = false;
    async function regardeLesAutresOnglets() {
        if (!enMarche || relectureEnCours || synchro.enEchec)
            return;
        relectureEnCours = true;
        try {
            const nouveaux = new Set();
            for (const fichier of await lisBase()) {
                const m = FICHIER_EMPLACEMENT.exec(fichier[0]);
                const chemin = DOSSIER + '/' + fichier[0];
                if (!m || enAttente.has(fichier[0]) || memesOctets(octetsDuFichier(chemin), fichier[1]))
                    continue;
                FS.writeFile(chemin, fichier[1]);
                nouveaux.add(m[1]);
            }
            bilan.relectures++;
            montreEmplacements();
            for (const lettre of nouveaux)
                annonce('Emplacement ' + lettre + ' enregistré dans un autre onglet : « Recharger » le prend.');
        } catch (erreur) {
            // La base ne répond pas : la liste reste celle de cet onglet.
        }
        relectureEnCours = false;
    }

    // La liste des emplacements dit lesquels sont remplis.
    function montreEmplacements() {
        const liste = $('emplacement');
        if (liste.options.length === 0) {
            for (const lettre of LETTRES) {
                const option = document.createElement('option');
                option.value = lettre;
                liste.appendChild(option);
            }
        }
        for (const option of liste.options) {
            const l = option.value;
            const rempli = enMarche && FS.analyzePath(DOSSIER + '/parametre_' + l + '.vorn').exists &&
                           FS.analyzePath(DOSSIER + '/position_' + l + '.vorn').exists;
            const libelle = l + (rempli ? ' — enregistré' : ' — libre');
            if (option.textContent !== libelle)
                option.textContent = libelle;
        }
    }

    // Les états préparés viennent toujours de cette construction ; la base ne
    // garde que ce que le programme écrit, les emplacements d'une lettre.
    function copiePrepares() {
        for (const nom of FS.readdir(PREPARES)) {
            if (nom !== '.' && nom !== '..')
                FS.writeFile(DOSSIER + '/' + nom, FS.readFile(PREPARES + '/' + nom));
        }
    }

    // --- le programme ------------------------------------------------------

    let enMarche = false;
    function demarre() {
        enMarche = true;
        canevas.classList.add('pret');
        montreEtat('');
        for (const c of document.querySelectorAll('#commandes button, #commandes select'))
            c.disabled = false;
        creeCurseurs();
        montreEmplacements();
        canevas.focus();
        suit();
        ouvreLeLien();
    }

    function arrete() {
        enMarche = false;
        for (const c of document.querySelectorAll('#commandes button, #commandes select, #commandes input[type=range]'))
            c.disabled = true;
    }

    function touche(sym, mod) {
        if (enMarche)
            Module._navigateurTouche(sym, mod);
    }

    function lettre(id) {
        return $(id).value.charCodeAt(0);
    }

    function texte(adresse) {
        return UTF8ToString(adresse);
    }

    // Ce qui tourne : l'expérience ou l'emplacement chargé en dernier.
    function experienceCourante() {
        const nom = texte(Module._navigateurEmplacement());
        const titre = texte(Module._navigateurTitre());
        if (nom === '#')
            return 'état ouvert par un lien';
        if (titre)
            return nom + ' : ' + titre;
        if (nom)
            return 'emplacement ' + nom;
        return 'chaîne de départ';
    }

    function nomDeFichier(extension) {
        const nom = texte(Module._navigateurEmplacement());
        return 'vorn2-' + (nom === '#' ? 'lien' : (nom || 'depart')) + '.' + extension;
    }

    // Après chaque tour qui a servi des événements : la page montre l'état
    // du programme (pause, vitesse, curseurs, expérience).
    function suit() {
        if (!enMarche)
            return;
        const pause = Module._navigateurPause() === 1;
        const bouton = $('pause');
        if (bouton.getAttribute('aria-pressed') !== String(pause))
            bouton.setAttribute('aria-pressed', String(pause));
        const pas = Module._navigateurPasParTic();
        const vitesse = pas + ' pas par tic';
        if ($('pasParTic').textContent !== vitesse)
            $('pasParTic').textContent = vitesse;
        const experience = experienceCourante();
        const courante = experience + (pause ? ' — en pause' : ' — en marche');
        if ($('courante').textContent !== courante)
            $('courante').textContent = courante;
        const titre = 'Vorn2 — ' + experience;
        if (document.title !== titre)
            document.title = titre;
        suitCurseurs();
    }

    // --- les curseurs des paramètres -----------------------------------------
    //
    // Un curseur par paramètre de la table du programme : son nom, son unité
    // et ses bornes y sont lus, jamais recopiés ici. La position va d'une
    // borne à l'autre sur une échelle logarithmique, comme les rotatifs du
    // panneau ; la valeur demandée passe par le changement interactif du
    // programme, qui écrit sa ligne dans la console, et le curseur montre
    // ensuite la valeur que le programme a prise.

    const curseurs = []; // {entree, sortie, attente : valeur pas encore servie}

    function borne(k, haute) {
        return Module._navigateurCurseurBorne(k, haute ? 1 : 0);
    }

    function positionDe(k, valeur) {
        const a = borne(k, false), b = borne(k, true);
        const p = Math.round(POSITIONS_CURSEUR * Math.log(valeur / a) / Math.log(b / a));
        return Number.isFinite(p) ? Math.min(POSITIONS_CURSEUR, Math.max(0, p)) : 0;
    }

    function valeurDe(k, position) {
        const a = borne(k, false), b = borne(k, true);
        return a * Math.pow(b / a, position / POSITIONS_CURSEUR);
    }

    function valeurLisible(valeur, unite) {
        return valeur.toFixed(3).replace('.', ',') + ' ' + unite;
    }

    function creeCurseurs() {
        if (curseurs.length > 0)
            return;
        const section = $('parametres');
        for (let k = 0; k < Module._navigateurCurseurs(); k++) {
            const nom = texte(Module._navigateurCurseurNom(k));
            const unite = texte(Module._navigateurCurseurUnite(k));
            const bloc = document.createElement('div');
            bloc.className = 'curseur';
            const etiquette = document.createElement('label');
            etiquette.htmlFor = 'curseur' + k;
            etiquette.textContent = nom;
            const entree = document.createElement('input');
            Object.assign(entree, {type: 'range', id: 'curseur' + k, min: '0',
                                   max: String(POSITIONS_CURSEUR), step: '1'});
            const sortie = document.createElement('output');
            sortie.htmlFor = entree.id;
            sortie.id = 'valeur' + k;
            bloc.append(etiquette, entree, sortie);
            section.appendChild(bloc);
            const curseur = {entree, sortie, unite, attente: null, valeur: NaN, haute: NaN};
            curseurs.push(curseur);
            entree.addEventListener('input', () => {
                curseur.attente = valeurDe(k, Number(entree.value));
                envoieCurseurs();
            });
        }
    }

    // Une demande par curseur et par trame au plus : un glissé rapide ne
    // remplit pas la console de valeurs intermédiaires.
    let envoiPrevu = false;
    function envoieCurseurs() {
        if (envoiPrevu)
            return;
        envoiPrevu = true;
        setTimeout(() => {
            envoiPrevu = false;
            curseurs.forEach((c, k) => {
                if (c.attente !== null && enMarche) {
                    Module._navigateurCurseur(k, c.attente);
                    c.attente = null;
                }
            });
        }, 16);
    }

    function suitCurseurs() {
        curseurs.forEach((c, k) => {
            // Un réglage en route : le curseur reste où la main l'a mis.
            if (c.attente !== null)
                return;
            // Les bornes du couplage suivent le nombre de pendules.
            const valeur = Module._navigateurCurseurValeur(k);
            const haute = Module._navigateurCurseurBorne(k, 1);
            if (valeur === c.valeur && haute === c.haute)
                return;
            c.valeur = valeur;
            c.haute = haute;
            c.entree.value = String(positionDe(k, valeur));
            const lisible = valeurLisible(valeur, c.unite);
            c.entree.setAttribute('aria-valuetext', lisible);
            c.sortie.textContent = lisible;
        });
    }

    // --- le canevas ----------------------------------------------------------

    // La taille voulue pour la fenêtre du programme, en pixels CSS, à chaque
    // tour de boucle : la largeur (i = 0) puis la hauteur (i = 1) ; 0 pour
    // une scène cachée. Le premier appel dit que le programme tourne.
    const place = {largeur: 0, hauteur: 0};
    function cale() {
        if (scene.clientWidth === 0 || scene.clientHeight === 0)
            return [0, 0];
        const l = Math.max(LARGEUR_MIN, scene.clientWidth);
        const h = Math.max(HAUTEUR_MIN, scene.clientHeight);
        if (l !== place.largeur || h !== place.hauteur) {
            place.largeur = l;
            place.hauteur = h;
            canevas.style.width = l + 'px';
            canevas.style.height = h + 'px';
        }
        return [l, h];
    }

    let taille = [0, 0];
    Module['vorn2Taille'] = (i) => {
        if (!enMarche && !fini)
            demarre();
        if (i === 0)
            taille = cale();
        return taille[i];
    };

    // --- le clavier ------------------------------------------------------------
    //
    // Le programme ne lit le clavier que depuis le canevas (SDL, plus bas),
    // et seulement les touches de sa table des commandes : Tab, les zooms du
    // navigateur et toute touche sans commande passent au navigateur, sans que
    // la SDL les voie ni les empêche (avec Alt ou la touche système aussi) ;
    // celles du programme ne font rien d'autre.
    // Les codes sont ceux que la SDL tire de keyCode pour ces touches.
    const CODES_SPECIAUX = {
        8: 0x08, 13: 0x0d, 27: 0x1b, 32: 0x20, 37: 0x40000050, 38: 0x40000052,
        39: 0x4000004f, 40: 0x40000051, 107: 0x40000057, 109: 0x40000056,
    };
    function toucheSdl(e) {
        if (e.keyCode >= 65 && e.keyCode <= 90)
            return e.keyCode + 32;
        if (e.keyCode >= 112 && e.keyCode <= 123)
            return 0x4000003a + e.keyCode - 112;
        return CODES_SPECIAUX[e.keyCode] || 0;
    }
    // Maj, Ctrl, Alt, les touches système et les verrous vont toujours à la
    // SDL : elle en tire l'état des modificateurs des touches suivantes.
    const MODIFICATEURS = new Set([16, 17, 18, 20, 91, 92, 93, 144, 145, 225]);
    function filtreClavier(e) {
        if (e.target !== canevas || MODIFICATEURS.has(e.keyCode))
            return;
        const mod = (e.shiftKey ? KMOD_LSHIFT : 0) | (e.ctrlKey ? KMOD_LCTRL : 0);
        const sym = toucheSdl(e);
        const pourLeProgramme = enMarche && !e.altKey && !e.metaKey && sym !== 0 &&
                                Module._navigateurToucheUtile(sym, mod) === 1;
        if (!pourLeProgramme)
            e.stopPropagation();
        else if (e.type === 'keydown')
            e.preventDefault(); // une touche du programme ne fait rien d'autre (Espace ne défile pas)
    }

    function montreLeFocus() {
        const auProgramme = document.activeElement === canevas;
        const clavier = $('clavier');
        clavier.textContent = auProgramme
            ? 'Clavier : au programme (Tab en sort)'
            : 'Clavier : à la page (clic ou Tab vers le dessin)';
        clavier.classList.toggle('programme', auProgramme);
    }

    // --- les doigts ------------------------------------------------------------
    //
    // La SDL ne voit aucun toucher : la page les reçoit d'abord (capture sur
    // la scène) et en fait ce que la souris ferait, là où le doigt touche. Un
    // doigt pose la souris du panneau à l'endroit touché avant d'appuyer : un
    // bouton réagit là où il est touché, un glissé sur la chaîne tourne la vue.
    // Sur un rotatif, un glissé vertical le tourne d'un cran tous les
    // PAS_ROTATIF pixels. Deux doigts pincent la taille de la vue et font
    // défiler la scène.
    const geste = {mode: null, x: 0, y: 0, cumul: 0, ecart: 0, milieu: null};

    function dansLeCanevas(t) {
        const r = canevas.getBoundingClientRect();
        return [Math.floor(t.clientX - r.left), Math.floor(t.clientY - r.top)];
    }

    function souris(type, t, extra = {}) {
        canevas.dispatchEvent(new MouseEvent(type, Object.assign({
            bubbles: true, cancelable: true, clientX: t.clientX, clientY: t.clientY, button: 0,
            buttons: type === 'mouseup' ? 0 : 1}, extra)));
    }

    function cran(t, haut) {
        canevas.dispatchEvent(new WheelEvent('wheel', {
            bubbles: true, cancelable: true, clientX: t.clientX, clientY: t.clientY,
            deltaY: haut ? -100 : 100, deltaMode: 0}));
    }

    function ecartEtMilieu(liste) {
        const a = liste[0], b = liste[1];
        return {ecart: Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY),
                milieu: [(a.clientX + b.clientX) / 2, (a.clientY + b.clientY) / 2]};
    }

    function debutToucher(e) {
        if (!enMarche)
            return;
        const liste = e.touches;
        if (liste.length === 1) {
            const t = liste[0];
            const [x, y] = dansLeCanevas(t);
            canevas.focus();
            souris('mousemove', t, {buttons: 0});
            Module._navigateurSouris(x, y);
            Object.assign(geste, {x: t.clientX, y: t.clientY, cumul: 0});
            if (Module._navigateurRotatif(x, y) === 1) {
                geste.mode = 'rotatif';
            } else {
                geste.mode = 'doigt';
                souris('mousedown', t);
            }
        } else if (liste.length === 2) {
            if (geste.mode === 'doigt')
                souris('mouseup', liste[0]);
            Object.assign(geste, {mode: 'deux'}, ecartEtMilieu(liste));
        }
    }

    function mouvementToucher(e) {
        const liste = e.touches;
        if (geste.mode === 'doigt' && liste.length === 1) {
            souris('mousemove', liste[0]);
        } else if (geste.mode === 'rotatif' && liste.length === 1) {
            geste.cumul += geste.y - liste[0].clientY;
            geste.y = liste[0].clientY;
            while (Math.abs(geste.cumul) >= PAS_ROTATIF) {
                const haut = geste.cumul > 0;
                cran(liste[0], haut);
                geste.cumul += haut ? -PAS_ROTATIF : PAS_ROTATIF;
            }
        } else if (geste.mode === 'deux' && liste.length === 2) {
            const nouveau = ecartEtMilieu(liste);
            while (geste.ecart > 0 && nouveau.ecart >= geste.ecart * FACTEUR_PINCE) {
                Module._navigateurVue(1);
                geste.ecart *= FACTEUR_PINCE;
            }
            while (nouveau.ecart > 0 && nouveau.ecart <= geste.ecart / FACTEUR_PINCE) {
                Module._navigateurVue(-1);
                geste.ecart /= FACTEUR_PINCE;
            }
            scene.scrollLeft -= nouveau.milieu[0] - geste.milieu[0];
            scene.scrollTop -= nouveau.milieu[1] - geste.milieu[1];
            geste.milieu = nouveau.milieu;
        }
    }

    function finToucher(e) {
        if (geste.mode === 'doigt')
            souris('mouseup', e.changedTouches[0]);
        // Un geste fini ne reprend pas avec le doigt qui reste.
        if (e.touches.length === 0 || geste.mode === 'doigt')
            geste.mode = e.touches.length === 0 ? null : 'fini';
    }

    function relieDoigts() {
        const options = {capture: true, passive: false};
        const garde = (faire) => (e) => {
            if (e.target !== canevas)
                return;
            e.preventDefault(); // ni défilement, ni zoom de la page, ni souris simulée
            e.stopPropagation(); // la SDL n'en saura rien
            faire(e);
        };
        scene.addEventListener('touchstart', garde(debutToucher), options);
        scene.addEventListener('touchmove', garde(mouvementToucher), options);
        scene.addEventListener('touchend', garde(finToucher), options);
        scene.addEventListener('touchcancel', garde(finToucher), options);
    }

    // --- le lien d'état ----------------------------------------------------------
    //
    // #etat=1.<données> : l'instantané du programme (sauvegarde/instantane.h,
    // versionné et validé par lui) compressé en gzip, en base64 des adresses.
    // Ouvert, il remplace l'état de départ, en pause ; refusé, la page reste
    // dans son état de départ et dit pourquoi.

    async function transforme(octets, flux, limite) {
        const lecteur = new Blob([octets]).stream().pipeThrough(flux).getReader();
        const morceaux = [];
        let total = 0;
        for (;;) {
            const lu = await lecteur.read();
            if (lu.done)
                break;
            total += lu.value.length;
            if (total > limite) {
                lecteur.cancel();
                throw new RangeError('trop long');
            }
            morceaux.push(lu.value);
        }
        const tout = new Uint8Array(total);
        let i = 0;
        for (const m of morceaux) {
            tout.set(m, i);
            i += m.length;
        }
        return tout;
    }

    function base64(octets) {
        let brut = '';
        for (let i = 0; i < octets.length; i += 0x8000)
            brut += String.fromCharCode.apply(null, octets.subarray(i, i + 0x8000));
        return btoa(brut).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    }

    function octetsDuBase64(texte) {
        if (!/^[A-Za-z0-9_-]*$/.test(texte) || texte.length % 4 === 1)
            throw new SyntaxError('caractères étrangers');
        const brut = atob(texte.replace(/-/g, '+').replace(/_/g, '/'));
        return Uint8Array.from(brut, (c) => c.charCodeAt(0));
    }

    const lienEnCours = {fait: null, charge: null};

    Module['vorn2Lien'] = (adresse, taille) => {
        const fini = lienEnCours.fait;
        lienEnCours.fait = null;
        if (fini)
            fini(taille > 0 ? HEAPU8.slice(adresse, adresse + taille) : null);
    };

    Module['vorn2LienCharge'] = (statut, message) => {
        const fini = lienEnCours.charge;
        lienEnCours.charge = null;
        if (fini)
            fini({statut, message});
    };

    async function faitLien() {
        if (!enMarche || lienEnCours.fait)
            return;
        const octets = await new Promise((fini) => {
            lienEnCours.fait = fini;
            Module._navigateurDemandeLien();
        });
        if (!octets) {
            signale('La chaîne a divergé : pas de lien pour cet état. Les positions initiales ou un ' +
                    'chargement la ramènent.', true);
            return;
        }
        let lien;
        try {
            const compresse = await transforme(octets, new CompressionStream('gzip'), Infinity);
            lien = location.origin + location.pathname + LIEN_PREFIXE + LIEN_FORMAT + '.' + base64(compresse);
        } catch (erreur) {
            signale('Le lien n\'a pas pu être fait : ce navigateur ne sait pas compresser les données (' +
                    texteErreur(erreur) + ').', true);
            return;
        }
        const champ = $('lien');
        champ.value = lien;
        champ.select();
        try {
            await navigator.clipboard.writeText(lien);
            signale('Lien vers cet état copié dans le presse-papiers et écrit dans le champ « Lien » (' +
                    lien.length + ' caractères) : il ouvre la page avec le même état, en pause.');
        } catch (erreur) {
            signale('Lien vers cet état écrit dans le champ « Lien » (' + lien.length + ' caractères) ; ' +
                    'le presse-papiers l\'a refusé (' + texteErreur(erreur) + ') : le copier depuis le champ.');
        }
    }

    // Le lien d'un fragment d'adresse : {octets} de l'instantané, {refus} et
    // sa raison, ou null hors d'un lien d'état.
    async function decodeLien(fragment) {
        if (!fragment.startsWith(LIEN_PREFIXE))
            return null;
        const contenu = fragment.slice(LIEN_PREFIXE.length);
        const point = contenu.indexOf('.');
        const format = point < 0 ? '' : contenu.slice(0, point);
        if (format !== LIEN_FORMAT)
            return {refus: 'ce lien vient d\'une autre version de la page (format « ' + format +
                           ' », celle-ci lit le format ' + LIEN_FORMAT + ').'};
        let compresse;
        try {
            compresse = octetsDuBase64(contenu.slice(point + 1));
        } catch (erreur) {
            return {refus: 'ce lien est abîmé : il contient des caractères qu\'aucun lien de Vorn2 ne contient.'};
        }
        try {
            return {octets: await transforme(compresse, new DecompressionStream('gzip'), LIEN_OCTETS_MAX)};
        } catch (erreur) {
            if (erreur instanceof RangeError)
                return {refus: 'ce lien est trop long pour un état de Vorn2.'};
            return {refus: 'ce lien est incomplet ou abîmé : ses données compressées ne se lisent pas ' +
                           '(a-t-il été coupé ?).'};
        }
    }

    // Le lien de l'adresse, décodé dès le chargement de la page, ouvert dès
    // que le programme tourne ; un lien collé ensuite dans la même page
    // (le fragment seul change) s'ouvre aussitôt.
    let lienDeLAdresse = decodeLien(location.hash);
    window.addEventListener('hashchange', () => {
        lienDeLAdresse = decodeLien(location.hash);
        ouvreLeLien(' L\'état courant reste tel quel.');
    });

    async function ouvreLeLien(normal = ' La page a démarré dans son état habituel.') {
        const lu = await lienDeLAdresse;
        if (!lu || !enMarche)
            return;
        if (lu.refus) {
            signale('Le lien n\'a pas pu être ouvert : ' + lu.refus + normal, true);
            return;
        }
        const tampon = Module._navigateurTampon(lu.octets.length);
        HEAPU8.set(lu.octets, tampon);
        const reponse = await new Promise((fini) => {
            lienEnCours.charge = fini;
            Module._navigateurChargeLien(lu.octets.length);
        });
        if (reponse.statut === 0)
            signale('État du lien ouvert, en pause : Espace ou « Pause » le met en marche.');
        else
            signale('Le lien n\'a pas pu être ouvert : ' + reponse.message + normal, true);
    }

    // --- l'image et les données ------------------------------------------------

    function telecharge(blob, nom) {
        const a = document.createElement('a');
        a.href = URL.createObjectURL(blob);
        a.download = nom;
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    }

    // Appelé juste après une trame : le canevas est lu tant qu'il la tient.
    Module['vorn2Image'] = () => {
        const nom = nomDeFichier('png');
        canevas.toBlob((blob) => {
            if (blob) {
                telecharge(blob, nom);
                annonce('Image du dessin téléchargée (' + nom + ').');
            } else {
                signale('L\'image du dessin n\'a pas pu être faite.', true);
            }
        }, 'image/png');
    };

    Module['vorn2Donnees'] = (csv) => {
        const nom = nomDeFichier('csv');
        telecharge(new Blob([csv], {type: 'text/csv'}), nom);
        annonce('Données de l\'état téléchargées (' + nom + ').');
    };

    // --- le contexte WebGL ---------------------------------------------------------
    //
    // Perdu, le dessin s'arrête (la simulation continue) ; rendu par le
    // navigateur, le rendu de la SDL est refait. La suppression de l'ancien
    // contexte retirerait aussi les écouteurs de la SDL sur le canevas
    // (souris, clavier) : on les garde.
    function relieContexte() {
        canevas.addEventListener('webglcontextlost', (e) => {
            e.preventDefault(); // sans quoi le navigateur ne le rendrait pas
            signale('Le contexte WebGL est perdu : le dessin est suspendu, la simulation continue. ' +
                    'Il reprendra quand le navigateur rendra le contexte.', true);
        });
        canevas.addEventListener('webglcontextrestored', () => {
            const retire = JSEvents.removeAllHandlersOnTarget;
            JSEvents.removeAllHandlersOnTarget = function (cible) {
                if (cible !== canevas)
                    return retire.apply(this, arguments);
            };
            let refait = 0;
            try {
                refait = Module._navigateurRefaitRendu();
            } finally {
                JSEvents.removeAllHandlersOnTarget = retire;
            }
            if (refait === 1)
                signale('Le contexte WebGL est revenu : le dessin a repris.');
            else
                signale('Le contexte WebGL est revenu, mais le dessin n\'a pas pu reprendre : recharger la page.', true);
        });
    }

    // --- les commandes de la page ----------------------------------------------

    function relieBoutons() {
        // Ce qui attend encore après un échec part aussi quand la page se cache ;
        // revenue, elle regarde ce que les autres onglets ont enregistré.
        document.addEventListener('visibilitychange', () => {
            if (document.visibilityState === 'hidden')
                synchronise();
            else
                regardeLesAutresOnglets();
        });
        window.addEventListener('focus', regardeLesAutresOnglets);
        for (const evenement of ['focus', 'pointerdown'])
            $('emplacement').addEventListener(evenement, regardeLesAutresOnglets);

        $('pause').onclick = () => touche(SDLK.SPACE, 0);
        $('cycle').onclick = () => touche(SDLK.RETURN, 0);
        $('f9').onclick = () => touche(SDLK.F9, 0);
        $('f10').onclick = () => touche(SDLK.F10, 0);
        $('cent').onclick = () => enMarche && Module._navigateurBoutonBas(BOUTON_BAS_CENT);
        $('f11').onclick = () => touche(SDLK.F11, 0);
        $('f12').onclick = () => touche(SDLK.F12, 0);
        $('positions').onclick = () =>
            enMarche && Module._navigateurBoutonBas(BOUTON_BAS_MOTIF_1 + Number($('motif').value));
        $('charger').onclick = () => touche(lettre('experience'), KMOD_LCTRL);
        $('enregistrer').onclick = () => touche(lettre('emplacement'), KMOD_LSHIFT | KMOD_LCTRL);
        $('recharger').onclick = () => touche(lettre('emplacement'), KMOD_LSHIFT);
        $('arreter').onclick = () => {
            if (enMarche)
                Module._navigateurArret();
        };
        $('faireLien').onclick = faitLien;
        $('image').onclick = () => enMarche && Module._navigateurDemandeImage();
        $('donnees').onclick = () => enMarche && Module._navigateurDemandeDonnees();

        // Le programme ne lit le clavier que canevas actif : un clic le
        // rend actif (la SDL empêche l'action par défaut du clic).
        canevas.addEventListener('pointerdown', () => canevas.focus());
        // Le bouton droit agit comme le gauche : pas de menu par-dessus.
        canevas.addEventListener('contextmenu', (e) => e.preventDefault());
        for (const evenement of ['keydown', 'keyup', 'keypress'])
            window.addEventListener(evenement, filtreClavier, true);
        // Un volet à la fois par-dessus le canevas (name="volets" le fait
        // déjà dans les navigateurs récents).
        const volets = ['legende', 'journal'];
        for (const id of volets)
            $(id).addEventListener('toggle', () => {
                if ($(id).open)
                    for (const autre of volets)
                        $(autre).open = autre === id;
            });
        document.addEventListener('focusin', montreLeFocus);
        document.addEventListener('focusout', () => setTimeout(montreLeFocus, 0));
        relieDoigts();
        relieContexte();
    }

    // --- les échecs du chargement ----------------------------------------------

    // Le paquet des données (vorn2.data) est demandé par le code d'emcc, qui
    // lève une erreur sans la rattraper quand il ne vient pas.
    window.addEventListener('error', (e) => {
        const message = String(e.message || '');
        if (enMarche || fini || !/vorn2\.data/.test(message))
            return;
        const reponse = /(?:Error: )?([^:]*?) : \S*vorn2\.data/.exec(message);
        const raison = /NetworkError/.test(message) ? 'le réseau n\'a pas répondu'
                                                     : 'le serveur a répondu « ' + (reponse ? reponse[1] : message) + ' »';
        echecDuDemarrage('Le fichier vorn2.data (les images et les états préparés) n\'a pas pu être ' +
                         'chargé (' + raison + ') : Vorn2 ne peut pas démarrer. Recharger la page ; si cela ' +
                         'recommence, le serveur n\'a pas ce fichier.');
    });

    Module['arguments'] = motsDeLAdresse(window.location.search);
    Module['canvas'] = canevas;
    Module['print'] = (texte) => ecrit('sortie', texte);
    Module['printErr'] = (texte) => ecrit('erreur', texte);
    Module['vorn2Transcription'] = transcription;
    Module['vorn2Synchronisations'] = bilan;
    Module['vorn2Tour'] = suit;

    Module['setStatus'] = (texte) => {
        if (etat.classList.contains('echec'))
            return;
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
        arrete();
        montreEtat('Vorn2 s\'est arrêté (statut ' + statut + '). Recharger la page pour le relancer.');
        $('courante').textContent = 'Vorn2 s\'est arrêté';
        signale('Vorn2 s\'est arrêté (statut ' + statut + ').');
    };
    Module['onAbort'] = (raison) => {
        const avant = enMarche;
        arrete();
        const texteRaison = String(raison);
        if (/failed to load wasm binary file|both async and sync fetching of the wasm failed/.test(texteRaison))
            echecDuDemarrage('Le fichier vorn2.wasm (le moteur de Vorn2) n\'a pas pu être chargé : Vorn2 ne ' +
                             'peut pas démarrer. Recharger la page ; si cela recommence, le serveur n\'a pas ' +
                             'ce fichier.');
        else if (!avant)
            echecDuDemarrage('Le moteur de Vorn2 (vorn2.wasm) n\'a pas pu démarrer (' + texteRaison + ') : ' +
                             'ce navigateur ne l\'accepte pas, ou le fichier est abîmé.');
        else {
            montreEtat('Vorn2 s\'est interrompu. Recharger la page pour le relancer.', true);
            signale('Vorn2 s\'est interrompu : ' + texteRaison, true);
        }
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
    montreEmplacements();
    montreLeFocus();
    montreEtat('Chargement…');
})();
