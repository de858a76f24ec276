// tests/navigateur/outils.mjs — ce que partagent les tests de la page : le
// serveur de web/serveur.py sur 127.0.0.1, Chromium (celui de la machine,
// rendu WebGL logiciel) piloté par playwright-core, la transcription des
// deux flux du programme, les références du bureau (programme natif sans
// fenêtre, ou dans une vraie fenêtre par tests/navigateur/bureau.py) et la
// lecture des pixels d'une capture.

import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { after, before } from 'node:test';

export const RACINE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const CONSTRUCTION = path.join(RACINE, 'build');
export const PAGE = path.join(CONSTRUCTION, 'web');
export const BUREAU = path.join(CONSTRUCTION, 'release', 'vorn2');
export const TRAVAIL = path.join(CONSTRUCTION, 'release', 'travail');
export const RESULTATS = path.join(CONSTRUCTION, 'navigateur'); // captures des tests

export const PERIODE = 110; // ms, période de l'horloge du programme
export const LARGEUR = 868; // fenêtre de départ du bureau
export const HAUTEUR = 626;
const DELAI = 60000; // ms : démarrage, fermeture (machine chargée, deux cœurs)

export function resultat(nom) {
    mkdirSync(RESULTATS, { recursive: true });
    return path.join(RESULTATS, nom);
}

// --- le serveur --------------------------------------------------------------

export async function demarreServeur() {
    if (!existsSync(path.join(PAGE, 'vorn2.html')))
        throw new Error(`${PAGE}/vorn2.html manque : bash scripts/web.sh --construire`);
    const serveur = spawn('python3', [path.join(RACINE, 'web', 'serveur.py'), '--port', '0', PAGE],
                          { stdio: ['ignore', 'pipe', 'inherit'] });
    const adresse = await new Promise((resoudre, rejeter) => {
        let lu = '';
        serveur.stdout.on('data', (bloc) => {
            lu += bloc;
            const fin = lu.indexOf('\n');
            if (fin >= 0)
                resoudre(lu.slice(0, fin).trim());
        });
        serveur.on('exit', (statut) => rejeter(new Error(`serveur.py arrêté (statut ${statut})`)));
    });
    return { adresse, arrete: () => serveur.kill('SIGTERM') };
}

// --- le navigateur -----------------------------------------------------------

function cheminChromium() {
    if (process.env.VORN2_CHROMIUM)
        return process.env.VORN2_CHROMIUM;
    for (const nom of ['chromium', 'chromium-browser']) {
        const r = spawnSync('sh', ['-c', `command -v ${nom}`], { encoding: 'utf8' });
        if (r.status === 0 && r.stdout.trim())
            return r.stdout.trim();
    }
    throw new Error('chromium introuvable (paquet Debian chromium, ou VORN2_CHROMIUM)');
}

// Le serveur et le navigateur d'un fichier de tests : lancés avant ses
// tests, arrêtés après.
export function banc() {
    const b = { serveur: null, navigateur: null };
    before(async () => {
        b.serveur = await demarreServeur();
        b.navigateur = await lanceNavigateur();
    });
    after(async () => {
        await b.navigateur?.close();
        b.serveur?.arrete();
    });
    return b;
}

export async function lanceNavigateur() {
    return chromium.launch({
        executablePath: cheminChromium(),
        headless: true,
        // WebGL sur le rendu logiciel ; aucune connexion de fond vers l'extérieur.
        args: ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--no-first-run', '--disable-quic'],
    });
}

// « nombre=300&equation=2 » à partir de [['nombre', '300'], ['equation', '2']] ;
// un mot seul s'écrit [mot].
export function recherche(paires) {
    return paires.map((p) => p.map(encodeURIComponent).join('=')).join('&');
}

// Une page de Vorn2 ouverte dans son propre contexte (stockage compris, sauf
// si contexte est donné), avec les erreurs de sa console et de ses scripts.
export async function ouvre(navigateur, serveur, options = {}) {
    const { mots = [], largeur = 1000, hauteur = 760, densite = 1, contexte = null,
            attendre = true, adresse = null } = options;
    const ctx = contexte ?? await navigateur.newContext({
        viewport: { width: largeur, height: hauteur }, deviceScaleFactor: densite });
    const page = await ctx.newPage();
    const erreurs = [];
    page.on('console', (m) => {
        if (m.type() === 'error')
            erreurs.push(`console : ${m.text()}`);
    });
    page.on('pageerror', (e) => erreurs.push(`script : ${e.message}`));
    const reponses = {};
    page.on('response', (r) => {
        reponses[path.basename(new URL(r.url()).pathname)] = r;
    });
    const q = recherche(mots);
    await page.goto(adresse ?? `${serveur.adresse}${q ? '?' + q : ''}`);
    const vue = new Page(page, ctx, erreurs, reponses);
    if (attendre)
        await vue.attendEnMarche();
    return vue;
}

export class Page {
    constructor(page, contexte, erreurs, reponses) {
        this.page = page;
        this.contexte = contexte;
        this.erreurs = erreurs;
        this.reponses = reponses;
    }

    // Le programme tourne : son premier tour de boucle a eu lieu.
    async attendEnMarche() {
        await this.page.waitForFunction(() => document.querySelector('#canvas.pret') !== null,
                                        null, { timeout: DELAI });
    }

    // Les deux flux du programme, tels qu'un terminal les recevrait.
    async flux() {
        const lignes = await this.page.evaluate(() => Module.vorn2Transcription);
        const texte = (nom) => lignes.filter(([f]) => f === nom).map(([, t]) => t + '\n').join('');
        return { sortie: texte('sortie'), erreur: texte('erreur'), page: texte('page') };
    }

    // Attend que le flux contienne texte au moins fois fois ; rend les flux.
    async attend(nom, texte, fois = 1) {
        await this.page.waitForFunction(([n, t, k]) => {
            const tout = Module.vorn2Transcription.filter(([f]) => f === n).map(([, l]) => l + '\n').join('');
            return tout.split(t).length - 1 >= k;
        }, [nom, texte, fois], { timeout: DELAI, polling: 50 });
        return this.flux();
    }

    // Ce que les flux reçoivent pendant faire(), une fois attendu écrit fois
    // fois de plus : { sortie, erreur }.
    async pendant(faire, nom, attendu, fois = 1) {
        const avant = await this.flux();
        await faire();
        const apres = await this.attend(nom, attendu, avant[nom].split(attendu).length - 1 + fois);
        return { sortie: apres.sortie.slice(avant.sortie.length), erreur: apres.erreur.slice(avant.erreur.length) };
    }

    // Attend que l'annonce de la page (role="status") corresponde au motif ; la rend.
    async annonce(motif) {
        await this.page.waitForFunction((m) => new RegExp(m).test(document.getElementById('annonce').textContent),
                                        motif.source, { timeout: DELAI });
        return this.page.textContent('#annonce');
    }

    // Bouton « Arrêter » : la fermeture, puis la fin du programme.
    async arrete() {
        await this.page.click('#arreter');
        await this.attend('page', 's\'est arrêté (statut');
        return this.flux();
    }

    async statut() {
        const f = await this.flux();
        const m = /s'est arrêté \(statut (-?\d+)\)/.exec(f.page);
        return m ? Number(m[1]) : null;
    }

    async cadre() {
        return this.page.locator('#canvas').boundingBox();
    }

    // La fenêtre du navigateur ajustée pour que le canevas fasse l × h
    // pixels CSS ; attend que le programme ait relevé la nouvelle taille.
    async canevasDe(l, h) {
        for (let essai = 0; essai < 4; essai++) {
            const c = await this.cadre();
            if (Math.round(c.width) === l && Math.round(c.height) === h)
                break;
            const v = this.page.viewportSize();
            await this.page.setViewportSize({ width: v.width + l - Math.round(c.width),
                                              height: v.height + h - Math.round(c.height) });
            // Le canevas ne suit la scène qu'au tour de boucle suivant du
            // programme : relu avant, il donnerait l'ancienne taille.
            await this.attendCycles(2);
        }
        const c = await this.cadre();
        if (Math.round(c.width) !== l || Math.round(c.height) !== h)
            throw new Error(`canevas de ${c.width} × ${c.height} au lieu de ${l} × ${h}`);
        await this.attendCycles(3);
    }

    // Attend n cycles du programme (n tics de l'horloge traités).
    async attendCycles(n) {
        await this.page.evaluate((k) => new Promise((fini) => {
            let vus = 0;
            Module.vorn2Cycle = () => {
                if (++vus >= k) {
                    Module.vorn2Cycle = null;
                    fini();
                }
            };
        }), n);
    }

    async touches(...noms) {
        await this.page.locator('#canvas').focus();
        for (const nom of noms)
            await this.page.keyboard.press(touchePlaywright(nom), { delay: 5 });
    }

    // Amène la souris en (x, y) du canevas et laisse deux tics la relever :
    // le programme lit la position à chaque tic, pas dans le clic.
    async pointe(x, y) {
        const c = await this.cadre();
        await this.page.mouse.move(c.x + x + 0.5, c.y + y + 0.5);
        await this.attendCycles(2);
    }

    async clique(x, y) {
        await this.pointe(x, y);
        await this.page.mouse.down();
        await this.page.mouse.up();
    }

    // Un cran de molette vers le haut (haut = true) ou vers le bas.
    async molette(x, y, haut = true) {
        await this.pointe(x, y);
        await this.page.mouse.wheel(0, haut ? -100 : 100);
    }

    // Des doigts sur le canevas, par CDP (Input.dispatchTouchEvent) : chaque
    // étape est la liste des points [x, y] du canevas de chaque doigt ; la
    // première pose les doigts, les suivantes les déplacent, puis tous se
    // lèvent. Attend ensuite que le programme ait servi ce qu'ils ont fait.
    async doigts(...etapes) {
        const c = await this.cadre();
        const session = await this.contexte.newCDPSession(this.page);
        const points = (liste) => liste.map(([x, y], id) => ({ x: c.x + x, y: c.y + y, id }));
        await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(etapes[0]) });
        for (const etape of etapes.slice(1))
            await session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(etape) });
        await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        await session.detach();
        await this.attendCycles(1);
    }

    // Les pixels du canevas tels qu'affichés.
    async capture(nom) {
        const png = await this.page.locator('#canvas').screenshot({ path: resultat(nom + '.png') });
        return pixels(this.page, png);
    }

    async ferme() {
        await this.contexte.close();
    }
}

// Noms de touches de xdotool (ceux du harnais du bureau) vers Playwright.
const NOMS = { Return: 'Enter', space: 'Space', BackSpace: 'Backspace', Escape: 'Escape',
               Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
               KP_Add: 'NumpadAdd', KP_Subtract: 'NumpadSubtract', shift: 'Shift', ctrl: 'Control' };
export function touchePlaywright(nom) {
    return nom.split('+').map((morceau) => {
        if (NOMS[morceau])
            return NOMS[morceau];
        if (/^[a-z]$/.test(morceau))
            return 'Key' + morceau.toUpperCase();
        return morceau; // F1…F12
    }).join('+');
}

// --- les références du bureau ------------------------------------------------

// Le programme natif sans fenêtre (pilote vidéo factice) : son démarrage puis
// sa fermeture par SIGTERM, que la SDL change en demande de fermeture.
export async function bureauSansFenetre(mots) {
    const programme = spawn(BUREAU, mots, {
        cwd: TRAVAIL, env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
        stdio: ['ignore', 'pipe', 'pipe'] });
    let sortie = '';
    let erreur = '';
    let signale = false;
    programme.stdout.on('data', (b) => { sortie += b; });
    programme.stderr.on('data', (b) => {
        erreur += b;
        if (!signale && erreur.includes('Simulation graphique du système\n')) {
            signale = true;
            setTimeout(() => programme.kill('SIGTERM'), 3 * PERIODE);
        }
    });
    const statut = await new Promise((fini) => programme.on('exit', (code) => fini(code)));
    return { sortie, erreur, statut };
}

// Le programme natif dans une vraie fenêtre X : les touches, puis la
// fermeture ; avec capture, l'image de la fenêtre après les touches.
export function bureauFenetre(mots, touches, capture = null) {
    const r = spawnSync('python3', [path.join(RACINE, 'tests', 'navigateur', 'bureau.py'), BUREAU,
                                     TRAVAIL, capture ?? '-', ...mots, '--', ...touches],
                        { encoding: 'utf8', timeout: 4 * DELAI });
    if (r.status !== 0)
        throw new Error(`bureau.py : statut ${r.status}\n${r.stdout}\n${r.stderr}`);
    return JSON.parse(r.stdout);
}

// --- les pixels --------------------------------------------------------------

// Décode une image PNG dans la page : { largeur, hauteur, rgba }.
export async function pixels(page, png) {
    const { largeur, hauteur, donnees } = await page.evaluate(async (b64) => {
        const octets = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
        // Sans correction de couleur : les octets du fichier, tels quels.
        const image = await createImageBitmap(new Blob([octets], { type: 'image/png' }),
                                              { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
        const toile = new OffscreenCanvas(image.width, image.height);
        const ctx = toile.getContext('2d');
        ctx.drawImage(image, 0, 0);
        const brut = ctx.getImageData(0, 0, image.width, image.height).data;
        let texte = '';
        for (let i = 0; i < brut.length; i += 0x8000)
            texte += String.fromCharCode.apply(null, brut.subarray(i, i + 0x8000));
        return { largeur: image.width, hauteur: image.height, donnees: btoa(texte) };
    }, Buffer.from(png).toString('base64'));
    return new Image(largeur, hauteur, Buffer.from(donnees, 'base64'));
}

export class Image {
    constructor(largeur, hauteur, rgba) {
        this.largeur = largeur;
        this.hauteur = hauteur;
        this.rgba = rgba;
    }

    px(x, y) {
        const i = 4 * (y * this.largeur + x);
        return [this.rgba[i], this.rgba[i + 1], this.rgba[i + 2]];
    }

    // Points de [x0, x1] × [y0, y1] (bornes comprises) dont la couleur
    // vérifie predicat(couleur, x, y).
    compte(predicat, x0, y0, x1, y1) {
        let n = 0;
        for (let y = Math.max(0, y0); y <= Math.min(this.hauteur - 1, y1); y++)
            for (let x = Math.max(0, x0); x <= Math.min(this.largeur - 1, x1); x++)
                if (predicat(this.px(x, y), x, y))
                    n++;
        return n;
    }

    // Les cases de cote × cote pixels qui ont au moins un point qui vérifie
    // predicat(couleur, x, y).
    cases(predicat, cote = 8) {
        const vues = new Set();
        for (let y = 0; y < this.hauteur; y++)
            for (let x = 0; x < this.largeur; x++)
                if (predicat(this.px(x, y), x, y))
                    vues.add(`${Math.floor(x / cote)},${Math.floor(y / cote)}`);
        return vues;
    }
}

export function couleur(attendue, tolerance = 0) {
    return (c) => c.every((v, i) => Math.abs(v - attendue[i]) <= tolerance);
}

// Recouvrement de deux ensembles de cases : |A ∩ B| / |A ∪ B|.
export function recouvrement(a, b) {
    let commun = 0;
    for (const k of a)
        if (b.has(k))
            commun++;
    const union = a.size + b.size - commun;
    return union === 0 ? 1 : commun / union;
}
