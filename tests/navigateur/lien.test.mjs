// tests/navigateur/lien.test.mjs — « Lien vers cet état » met dans le champ
// « Lien » et dans le presse-papiers un lien qui rouvre la page avec le même
// état, en pause : F5 et F2 y disent les mêmes lignes, avant et après un
// cycle. Un lien abîmé, coupé, d'une autre version ou dont une valeur est
// refusée par le programme est dit en français, et la page démarre dans son
// état habituel. « Image » et « Données » téléchargent le PNG du canevas et
// le CSV de l'état.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { gunzipSync, gzipSync } from 'node:zlib';

import { banc, ouvre } from './outils.mjs';

const essai = banc();

// F5 et F2, un cycle, puis F5 et F2 de nouveau.
async function rapports(vue) {
    return (await vue.pendant(() => vue.touches('F5', 'F2', 'Return', 'F5', 'F2'), 'sortie', 'Gravitation à droite', 2))
        .sortie;
}

// Le lien fait par la page, et l'instantané qu'il porte.
async function faitLien(vue) {
    await vue.page.getByRole('button', { name: 'Lien vers cet état' }).click();
    await vue.annonce(/Lien vers cet état copié/);
    const lien = await vue.page.getByRole('textbox', { name: 'Lien' }).inputValue();
    return lien;
}

function instantane(lien) {
    const m = /#etat=1\.([A-Za-z0-9_-]+)$/.exec(lien);
    assert.ok(m, `forme du lien : ${lien.slice(0, 80)}…`);
    return gunzipSync(Buffer.from(m[1], 'base64url'));
}

function lienDe(lien, octets, format = '1') {
    return lien.replace(/#.*$/, '') + '#etat=' + format + '.' + gzipSync(octets).toString('base64url');
}

test('le lien rouvre la page avec le même état, en pause : F5 et F2 disent les mêmes lignes', async () => {
    const contexte = await essai.navigateur.newContext({ viewport: { width: 1280, height: 800 },
                                                         permissions: ['clipboard-read', 'clipboard-write'] });
    const a = await ouvre(essai.navigateur, essai.serveur, { mots: [['modePause', '-1'], ['nombre', '90']], contexte });
    await a.touches('a', 'a', 'z', 't', 'y', 'Return', 'Return', 'F12', 'o', 'Right', 'Return', 'd', 'Return');
    await a.page.getByRole('slider', { name: 'Dissipation' }).press('ArrowLeft');
    await a.attend('sortie', 'Dissipation = ', 3);
    const lien = await faitLien(a);
    assert.ok(lien.startsWith(essai.serveur.adresse.replace(/\?.*$/, '') + '#etat=1.'), lien.slice(0, 80));
    assert.equal(await a.page.evaluate(() => navigator.clipboard.readText()), lien, 'presse-papiers');
    assert.ok(instantane(lien).subarray(0, 10).toString() === 'VORN2-ETAT');

    const b = await ouvre(essai.navigateur, essai.serveur, { contexte, adresse: lien });
    assert.match(await b.annonce(/État du lien ouvert/), /en pause/);
    assert.equal(await b.page.getAttribute('#pause', 'aria-pressed'), 'true');
    assert.equal(await b.page.title(), 'Vorn2 — état ouvert par un lien');
    assert.equal(await rapports(b), await rapports(a), 'F5 et F2, avant et après un cycle');
    // Les curseurs et la vitesse de l'état du lien.
    for (const id of ['#valeur0', '#valeur3', '#pasParTic'])
        assert.equal(await b.page.textContent(id), await a.page.textContent(id), id);
    // Collé dans une page déjà ouverte (seul le fragment change), il s'ouvre aussi.
    await a.page.evaluate((fragment) => { location.hash = fragment; }, new URL(lien).hash);
    await a.annonce(/État du lien ouvert/);
    assert.equal(await a.page.title(), 'Vorn2 — état ouvert par un lien');
    assert.deepEqual([...a.erreurs, ...b.erreurs], []);
    await contexte.close();
});

test('un lien abîmé, coupé, d\'une autre version ou refusé : dit en français, la page démarre comme d\'habitude',
     async () => {
    const contexte = await essai.navigateur.newContext({ permissions: ['clipboard-read', 'clipboard-write'] });
    const source = await ouvre(essai.navigateur, essai.serveur, { mots: [['modePause', '-1']], contexte });
    const lien = await faitLien(source);
    const octets = instantane(lien);
    const habituel = (await source.flux()).erreur; // le démarrage, tel quel
    await source.page.close();

    const unPendule = Buffer.from(octets);
    unPendule.writeInt32LE(1, 15 + 4 * 11); // la ligne du nombre de pendules
    const cas = [
        { nom: 'caractères étrangers', lien: lien.replace(/#etat=1\..*/, '#etat=1.@@@'), motif: /abîmé : il contient des caractères/ },
        { nom: 'coupé', lien: lien.slice(0, lien.length - 40), motif: /incomplet ou abîmé/ },
        { nom: 'autre version de la page', lien: lienDe(lien, octets, '7'), motif: /autre version de la page \(format « 7 »/ },
        { nom: 'autre version de l\'état', lien: lienDe(lien, Buffer.concat([octets.subarray(0, 10), Buffer.from([9]), octets.subarray(11)])),
          motif: /format 9, que cette page ne lit pas/ },
        { nom: 'pas un état', lien: lienDe(lien, Buffer.from('bonjour')), motif: /ne contient pas d'état de Vorn2/ },
        { nom: 'valeur refusée', lien: lienDe(lien, unPendule), motif: /le nombre de pendules \(1\) est hors de 2 à 601/ },
    ];
    for (const { nom, lien: faux, motif } of cas) {
        const vue = await ouvre(essai.navigateur, essai.serveur, { contexte, adresse: faux });
        const texte = await vue.annonce(motif);
        assert.match(texte, /^Le lien n'a pas pu être ouvert : .*La page a démarré dans son état habituel\.$/, nom);
        assert.match((await vue.flux()).page, motif, `${nom} : dans la console aussi`);
        // L'état de départ : le démarrage habituel, en marche, rien d'autre.
        assert.equal((await vue.flux()).erreur, habituel.replace('Option modePause valide, modePause = -1\n', ''), nom);
        assert.equal(await vue.page.getAttribute('#pause', 'aria-pressed'), 'false', nom);
        assert.equal(await vue.page.title(), 'Vorn2 — chaîne de départ', nom);
        assert.deepEqual(vue.erreurs, [], nom);
        await vue.page.close();
    }
    await contexte.close();
});

test('« Image » et « Données » téléchargent le PNG du canevas et le CSV de l\'état', async () => {
    const vue = await ouvre(essai.navigateur, essai.serveur, { mots: [['modePause', '-1']] });
    await vue.page.selectOption('#experience', 'b');
    await vue.page.click('#charger');
    await vue.attend('erreur', 'Initialisation des positions bb\n');
    await vue.touches('Return');

    const [image] = await Promise.all([vue.page.waitForEvent('download'), vue.page.getByRole('button', { name: 'Image' }).click()]);
    assert.equal(image.suggestedFilename(), 'vorn2-bb.png');
    const png = readFileSync(await image.path());
    assert.equal(png.subarray(1, 4).toString(), 'PNG');
    const { width, height } = await vue.cadre();
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [width, height], 'taille du canevas');

    const [donnees] = await Promise.all([vue.page.waitForEvent('download'), vue.page.getByRole('button', { name: 'Données' }).click()]);
    assert.equal(donnees.suggestedFilename(), 'vorn2-bb.csv');
    const lignes = readFileSync(await donnees.path(), 'utf8').trim().split('\n');
    const entete = lignes.findIndex((l) => !l.startsWith('#'));
    assert.equal(lignes[entete], 'pendule,ancien,actuel,vitesse,cinetique,locale,couplage');
    assert.ok(lignes.includes('# (*systeme).nombre = 200'), 'paramètres en commentaire');
    const rangs = lignes.slice(entete + 1).map((l) => l.split(',').map(Number));
    assert.equal(rangs.length, 200);
    // Les colonnes d'énergie somment à ce que F5 écrit.
    const f5 = (await vue.pendant(() => vue.touches('F5'), 'sortie', 'Energie totale')).sortie;
    const somme = (k) => rangs.reduce((s, r) => s + r[k], 0).toFixed(9);
    assert.match(f5, new RegExp(`Energie cinétique +${somme(4)}\\n`));
    assert.match(f5, new RegExp(`Energie de couplage +${somme(6)}\\n`));
    assert.match(f5, new RegExp(`Energie de gravitation +${somme(5)}\\n`));
    assert.deepEqual(vue.erreurs, []);
    await vue.ferme();
});
