// tests/navigateur/enregistrement.test.mjs — les états enregistrés dans la
// page : un enregistrement survit au rechargement (IndexedDB) ; une
// synchronisation ratée est dite dans la console, l'état reste en mémoire et
// rien de ce qui était enregistré n'est perdu : la synchronisation suivante
// envoie aussi ce qui manquait.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { banc, ouvre } from './outils.mjs';

const ENERGIES = /\n {2}Energie cinétique[^]*?\nEnergie totale +-?\d+\.\d+\n\n/g;
const ECHEC_OUVERTURE = 'Erreur d\'ouverture du fichier d\'enregistrement';

const essai = banc();

function synchronisations(vue) {
    return vue.page.evaluate(() => ({ ...Module.vorn2Synchronisations }));
}

async function attendSynchronisations(vue, reussies, echouees) {
    await vue.page.waitForFunction(([r, e]) => {
        const s = Module.vorn2Synchronisations;
        return s.reussies >= r && s.echouees >= e;
    }, [reussies, echouees], { timeout: 30000 });
}

// Touches, puis ce que les flux ont reçu jusqu'au rapport des énergies (F5).
async function tapeJusquAuxEnergies(vue, ...touches) {
    const avant = await vue.flux();
    const rapports = (avant.sortie.match(ENERGIES) || []).length;
    await vue.touches(...touches, 'F5');
    const apres = await vue.attend('sortie', 'Energie totale', rapports + 1);
    return { sortie: apres.sortie.slice(avant.sortie.length), erreur: apres.erreur.slice(avant.erreur.length) };
}

function dernieresEnergies(texte) {
    const toutes = texte.match(ENERGIES);
    assert.ok(toutes, `rapport des énergies dans ${JSON.stringify(texte.slice(-300))}`);
    return toutes[toutes.length - 1];
}

async function recharge(vue) {
    await vue.page.reload();
    await vue.attendEnMarche();
}

test('un état enregistré survit au rechargement ; une synchronisation ratée ne perd rien', async () => {
    const vue = await ouvre(essai.navigateur, essai.serveur, { mots: [['modePause', '-1']] });

    // c : couplage changé, deux cycles ; l'enregistrement part vers IndexedDB.
    // Les positions sont écrites à 6 décimales : on compare des états relus.
    const c = await tapeJusquAuxEnergies(vue, 'a', 'a', 'y', 'Return', 'Return', 'shift+ctrl+c', 'shift+c');
    assert.match(c.erreur, /Ecriture des paramètres c\nEcriture des positions c\n/);
    await attendSynchronisations(vue, 1, 0);
    const energiesC = dernieresEnergies(c.sortie);

    // Après rechargement, Maj+c rend le même état : mêmes énergies.
    await recharge(vue);
    const relu = await tapeJusquAuxEnergies(vue, 'shift+c');
    assert.match(relu.erreur, /Initialisation des positions c\n/);
    assert.ok(!relu.sortie.includes(ECHEC_OUVERTURE), relu.sortie);
    assert.match(relu.sortie, /\(\*systeme\)\.couplage = 570\.79\d+\n/);
    assert.equal(dernieresEnergies(relu.sortie), energiesC, 'énergies de l\'état relu');

    // IndexedDB refuse d'écrire : d est enregistré en mémoire, l'échec est dit.
    await vue.page.evaluate(() => {
        window.vraiPut = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function () {
            throw new DOMException('écriture refusée (essai)', 'QuotaExceededError');
        };
    });
    const avant = await synchronisations(vue);
    await vue.touches('Return', 'shift+ctrl+d');
    await attendSynchronisations(vue, avant.reussies, avant.echouees + 1);
    let flux = await vue.flux();
    assert.match(flux.page, /ERREUR de synchronisation IndexedDB \(QuotaExceededError\)[^\n]*restent en mémoire/);
    const d = await tapeJusquAuxEnergies(vue, 'shift+d');
    assert.ok(!d.sortie.includes(ECHEC_OUVERTURE), 'd relu de la mémoire');
    assert.match(d.erreur, /Initialisation des positions d\n/);
    const energiesD = dernieresEnergies(d.sortie);

    // IndexedDB accepte de nouveau : e part, et d avec lui.
    await vue.page.evaluate(() => {
        IDBObjectStore.prototype.put = window.vraiPut;
    });
    await vue.touches('Return', 'shift+ctrl+e');
    await attendSynchronisations(vue, avant.reussies + 1, avant.echouees + 1);
    flux = await vue.flux();
    assert.match(flux.page, /Synchronisation IndexedDB rétablie/);

    await recharge(vue);
    for (const [lettre, energies] of [['c', energiesC], ['d', energiesD]]) {
        const r = await tapeJusquAuxEnergies(vue, 'shift+' + lettre);
        assert.ok(!r.sortie.includes(ECHEC_OUVERTURE), `${lettre} gardé après rechargement`);
        assert.equal(dernieresEnergies(r.sortie), energies, `énergies de ${lettre} après rechargement`);
    }
    const e = await tapeJusquAuxEnergies(vue, 'shift+e');
    assert.ok(!e.sortie.includes(ECHEC_OUVERTURE), 'e gardé après rechargement');
    // Un emplacement jamais enregistré donne le message du programme.
    const jamais = await tapeJusquAuxEnergies(vue, 'shift+k');
    assert.ok(jamais.sortie.includes(ECHEC_OUVERTURE), 'k n\'a jamais été enregistré');
    assert.deepEqual(vue.erreurs, []);
    await vue.ferme();
});

test('deux onglets enregistrent chacun le leur : aucun ne reprend l\'autre', async () => {
    const a = await ouvre(essai.navigateur, essai.serveur, { mots: [['modePause', '-1']] });
    const b = await ouvre(essai.navigateur, essai.serveur, { mots: [['modePause', '-1']], contexte: a.contexte });
    await a.touches('a', 'shift+ctrl+f');
    await attendSynchronisations(a, 1, 0);
    // b a démarré avant que f existe : son enregistrement ne doit pas l'effacer.
    await b.touches('q', 'shift+ctrl+g');
    await attendSynchronisations(b, 1, 0);
    await b.page.close();
    await recharge(a);
    for (const [lettre, couplage] of [['f', /couplage = 518\.90\d+\n/], ['g', /couplage = 429\.27\d+\n/]]) {
        const r = await tapeJusquAuxEnergies(a, 'shift+' + lettre);
        assert.ok(!r.sortie.includes(ECHEC_OUVERTURE), `${lettre} gardé`);
        assert.match(r.sortie, couplage, `couplage relu de ${lettre}`);
    }
    assert.deepEqual([...a.erreurs, ...b.erreurs], []);
    await a.ferme();
});

// Le texte de l'emplacement de la liste.
function texteEmplacement(vue, lettre) {
    return vue.page.textContent(`#emplacement option[value="${lettre}"]`);
}

test('la liste montre les emplacements remplis ; celui d\'un autre onglet paraît quand on y regarde', async () => {
    const a = await ouvre(essai.navigateur, essai.serveur, { mots: [['modePause', '-1']] });
    const b = await ouvre(essai.navigateur, essai.serveur, { mots: [['modePause', '-1']], contexte: a.contexte });
    assert.equal(await texteEmplacement(a, 'm'), 'm — libre');
    // Un enregistrement se dit sur la page et dans la liste.
    await a.page.selectOption('#emplacement', 'm');
    await a.page.getByRole('button', { name: 'Enregistrer' }).click();
    await a.annonce(/Emplacement m enregistré, gardé dans ce navigateur/);
    assert.equal(await texteEmplacement(a, 'm'), 'm — enregistré');

    // b enregistre n après avoir chargé zz ; a le voit en ouvrant sa liste,
    // et « Recharger » le prend.
    await b.touches('ctrl+z');
    await b.attend('erreur', 'Initialisation des positions zz\n');
    await b.touches('shift+ctrl+n');
    await attendSynchronisations(b, 1, 0);
    assert.equal(await texteEmplacement(a, 'n'), 'n — libre', 'a ne l\'a pas encore regardé');
    const relectures = (await synchronisations(a)).relectures;
    await a.page.locator('#emplacement').focus();
    await a.page.waitForFunction((r) => Module.vorn2Synchronisations.relectures > r, relectures);
    assert.equal(await texteEmplacement(a, 'n'), 'n — enregistré');
    assert.match(await a.page.textContent('#annonce'), /Emplacement n enregistré dans un autre onglet/);
    await a.page.selectOption('#emplacement', 'n');
    const avant = (await a.flux()).sortie;
    await a.page.getByRole('button', { name: 'Recharger' }).click();
    const apres = await a.attend('erreur', 'Initialisation des positions n\n');
    assert.ok(!apres.sortie.slice(avant.length).includes(ECHEC_OUVERTURE), 'n relu dans a');
    assert.match(apres.sortie.slice(avant.length), /\(\*systeme\)\.dissipation = /);
    assert.deepEqual([...a.erreurs, ...b.erreurs], []);
    await a.ferme();
});
