// tests/navigateur/echecs.test.mjs — ce qui échoue est dit en français sur
// la page : un fichier qui ne vient pas (données, moteur, script), un moteur
// qui ne démarre pas, un contexte WebGL perdu, puis rendu et le dessin repris.
// Sous SwiftShader, la page dessine avec le rendu logiciel de la SDL ; avec
// un WebGL qui se dit matériel, avec WebGL.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { banc, couleur, ouvre, pixels } from './outils.mjs';

const essai = banc();
const AIGUILLE = couleur([255, 127, 40], 8);

// Une page dont le fichier nom reçoit la réponse donnée ; rend le texte de
// l'état sur le canevas une fois l'échec dit.
async function echec(nom, reponse) {
    const contexte = await essai.navigateur.newContext();
    await contexte.route(`**/${nom}`, (r) => r.fulfill(reponse));
    const vue = await ouvre(essai.navigateur, essai.serveur, { contexte, attendre: false });
    await vue.page.waitForSelector('#etat.echec[role="alert"]', { timeout: 30000 });
    const texte = await vue.page.textContent('#etat');
    assert.equal(await vue.page.textContent('#annonce'), nom === 'vorn2.js' ? '' : texte, 'annoncé aussi');
    assert.ok(!/Chargement/.test(texte));
    await contexte.close();
    return texte;
}

const ABSENT = { status: 404, contentType: 'text/plain', body: 'absent' };

test('un fichier qui ne vient pas, un moteur qui ne démarre pas : dit en français', async () => {
    assert.match(await echec('vorn2.data', ABSENT),
                 /^Le fichier vorn2\.data \(les images et les états préparés\) n'a pas pu être chargé \(le serveur a répondu « Not Found »\) : Vorn2 ne peut pas démarrer\./);
    assert.match(await echec('vorn2.wasm', ABSENT), /^Le fichier vorn2\.wasm \(le moteur de Vorn2\) n'a pas pu être chargé/);
    assert.match(await echec('vorn2.wasm', { status: 200, contentType: 'application/wasm', body: 'pas du wasm' }),
                 /^Le moteur de Vorn2 \(vorn2\.wasm\) n'a pas pu démarrer \(.+\) : ce navigateur ne l'accepte pas, ou le fichier est abîmé\.$/);
    assert.match(await echec('vorn2.js', ABSENT), /^Le fichier vorn2\.js n'a pas pu être chargé : Vorn2 ne peut pas démarrer\./);
});

test('sous SwiftShader, le rendu logiciel de la SDL dessine', async () => {
    const vue = await ouvre(essai.navigateur, essai.serveur);
    assert.equal(await vue.page.evaluate(() => UTF8ToString(Module._navigateurRendu())), 'software');
    await vue.ferme();
});

// Un WebGL qui se dit porté par une carte graphique.
function carteGraphique() {
    const lit = WebGLRenderingContext.prototype.getParameter;
    WebGLRenderingContext.prototype.getParameter = function (p) {
        return p === 0x9246 ? 'ANGLE (essai, carte graphique)' : lit.call(this, p); // UNMASKED_RENDERER_WEBGL
    };
}

async function aiguilles(vue, png) {
    const image = await pixels(vue.page, png);
    return image.compte(AIGUILLE, Math.trunc(image.largeur * 0.84), 0, image.largeur - 1, image.hauteur - 1);
}

test('avec WebGL, l\'image se lit ; le contexte perdu est dit, rendu, le dessin reprend', async () => {
    const contexte = await essai.navigateur.newContext({ viewport: { width: 1280, height: 800 } });
    await contexte.addInitScript(carteGraphique);
    const vue = await ouvre(essai.navigateur, essai.serveur, { mots: [['modePause', '-1']], contexte });
    await vue.attendCycles(2);
    assert.equal(await vue.page.evaluate(() => UTF8ToString(Module._navigateurRendu())), 'opengles2');
    // L'image d'un canevas WebGL, lue juste après sa trame : pas une image vide.
    const [image] = await Promise.all([vue.page.waitForEvent('download'), vue.page.click('#image')]);
    assert.ok(await aiguilles(vue, readFileSync(await image.path())) > 20, 'les aiguilles sont dans l\'image');

    await vue.page.evaluate(() => {
        const gl = Module.canvas.getContext('webgl2') || Module.canvas.getContext('webgl');
        window.perteEssai = gl.getExtension('WEBGL_lose_context');
        window.perteEssai.loseContext();
    });
    await vue.annonce(/Le contexte WebGL est perdu/);
    await vue.page.evaluate(() => window.perteEssai.restoreContext());
    await vue.annonce(/le dessin a repris/);
    await vue.touches('a'); // le clavier est toujours là
    await vue.attend('sortie', 'Couplage = 518.901\n');
    await vue.attendCycles(2);
    assert.ok(await aiguilles(vue, await vue.page.locator('#canvas').screenshot()) > 20, 'le panneau est redessiné');
    const rapports = (await vue.flux()).page;
    assert.match(rapports, /Le contexte WebGL est perdu[^]*Le contexte WebGL est revenu : le dessin a repris\./);
    assert.deepEqual(vue.erreurs, []);
    await contexte.close();
});
