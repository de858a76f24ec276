// tests/navigateur/disposition.test.mjs — la page sur les écrans d'une
// classe : la légende et la console s'ouvrent par-dessus le canevas sans le
// réduire (il garde au moins 60 % de la hauteur de la page), la console est
// fermée au départ et muette pour les lecteurs d'écran, le titre nomme
// l'expérience ; chaque commande fait au moins 24 × 24 pixels CSS (44 au
// doigt) ; axe-core ne trouve aucune violation critique ou sérieuse, sur un
// portable comme sur un téléphone. Laisse les captures d'un téléphone (portrait
// et paysage), d'une tablette et d'un portable, volets fermés puis ouverts,
// dans build/navigateur.

import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { test } from 'node:test';

import { banc, ouvre, resultat } from './outils.mjs';

const essai = banc();
const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const ECRANS = [
    { nom: 'telephone', largeur: 390, hauteur: 844, densite: 3, doigt: true },
    { nom: 'telephone_paysage', largeur: 844, hauteur: 390, densite: 3, doigt: true },
    { nom: 'tablette', largeur: 768, hauteur: 1024, densite: 2, doigt: true },
    { nom: 'portable', largeur: 1366, hauteur: 768, densite: 1, doigt: false },
    { nom: 'portable_1280', largeur: 1280, hauteur: 800, densite: 1, doigt: false },
];

async function ouvreSur(ecran) {
    const contexte = await essai.navigateur.newContext({
        viewport: { width: ecran.largeur, height: ecran.hauteur }, deviceScaleFactor: ecran.densite,
        hasTouch: ecran.doigt, isMobile: ecran.doigt });
    const vue = await ouvre(essai.navigateur, essai.serveur, { contexte });
    await vue.attendCycles(2);
    return vue;
}

// Ouvre le volet id (un seul à la fois), ou les ferme tous (null).
async function volet(vue, id) {
    await vue.page.evaluate((i) => {
        for (const d of document.querySelectorAll('#volets details'))
            d.open = d.id === i;
    }, id);
    await vue.page.waitForFunction((i) => [...document.querySelectorAll('#volets details')]
        .every((d) => d.open === (d.id === i)), id);
}

// Les violations critiques ou sérieuses d'axe-core, lisibles.
async function violations(vue) {
    await vue.page.addScriptTag({ path: AXE });
    const graves = await vue.page.evaluate(async () => {
        const r = await axe.run(document, { runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] });
        return r.violations.filter((v) => v.impact === 'critical' || v.impact === 'serious')
            .map((v) => `${v.id} (${v.impact}) : ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    });
    return graves;
}

// Les commandes visibles plus petites que cote × cote pixels CSS.
function tropPetites(vue, cote) {
    return vue.page.evaluate((c) => [...document.querySelectorAll('button, select, input, summary')]
        .filter((e) => e.offsetParent !== null)
        .map((e) => [e.id || e.textContent.trim(), e.getBoundingClientRect()])
        .filter(([, r]) => r.width < c - 0.01 || r.height < c - 0.01)
        .map(([nom, r]) => `${nom} ${r.width.toFixed(1)} × ${r.height.toFixed(1)}`), cote);
}

for (const ecran of ECRANS) {
    test(`${ecran.nom} (${ecran.largeur} × ${ecran.hauteur}) : canevas, volets, commandes, accessibilité`, async () => {
        const vue = await ouvreSur(ecran);
        const hauteurPage = ecran.hauteur;
        const scene = () => vue.page.locator('#scene').boundingBox();
        const avant = await vue.cadre();
        assert.ok((await scene()).height >= 0.6 * hauteurPage, `scène de ${(await scene()).height} pixels de haut`);
        // La console est fermée au départ, et rien ne l'annonce ligne à ligne.
        assert.equal(await vue.page.evaluate(() => document.getElementById('journal').open), false);
        assert.equal(await vue.page.evaluate(() => document.getElementById('console').closest('[aria-live]')), null);
        assert.deepEqual(await tropPetites(vue, ecran.doigt ? 44 : 24), [], 'commandes trop petites');
        assert.deepEqual(await violations(vue), [], 'axe-core, volets fermés');

        for (const [id, panneau] of [['legende', '#touches'], ['journal', '#console']]) {
            await vue.page.locator(`#${id} summary`).click();
            await volet(vue, id); // l'autre s'est fermé
            await vue.attendCycles(2);
            assert.deepEqual(await vue.cadre(), avant, `${id} ouvert ne touche pas au canevas`);
            const s = await scene();
            assert.ok(s.height >= 0.6 * hauteurPage, 'la scène non plus');
            const v = await vue.page.locator(panneau).boundingBox();
            assert.ok(v.y < s.y + s.height && v.y + v.height > s.y, `${panneau} par-dessus la scène`);
            assert.deepEqual(await violations(vue), [], `axe-core, ${id} ouvert`);
            await vue.page.screenshot({ path: resultat(`disposition_${ecran.nom}_${id}.png`) });
        }
        await volet(vue, null);
        await vue.page.screenshot({ path: resultat(`disposition_${ecran.nom}.png`) });
        assert.deepEqual(vue.erreurs, []);
        await vue.ferme();
    });
}

test('le titre et l\'en-tête nomment l\'expérience qui tourne', async () => {
    const vue = await ouvre(essai.navigateur, essai.serveur);
    assert.equal(await vue.page.title(), 'Vorn2 — chaîne de départ');
    await vue.page.selectOption('#experience', 'a');
    await vue.page.click('#charger');
    await vue.page.waitForFunction(() => document.title === 'Vorn2 — aa : Kink voyageur dans l\'anneau périodique');
    assert.equal(await vue.page.textContent('#courante'), 'aa : Kink voyageur dans l\'anneau périodique — en marche');
    await vue.touches('shift+ctrl+e', 'shift+e');
    await vue.page.waitForFunction(() => document.title === 'Vorn2 — emplacement e');
    assert.deepEqual(vue.erreurs, []);
    await vue.ferme();
});
