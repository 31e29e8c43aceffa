'use strict';

// The classroom page. It sends texts and lists to the server's JSON API and
// shows the profile that comes back. Whatever the server or the user gives is
// put into the page as text nodes (textContent, Option, append of strings),
// never as markup, so a text holding "<script>" shows as it is written.

const kOwnLists = '';
const kPastedName = 'Pasted text.txt';
const kTextSuffixes = ['.txt', '.docx', '.pdf'];
const kDefaultKnown = 2;
// Rows drawn per statistics table; the downloads always hold every row.
const kStatsRowLimit = 2000;
const kFormatNames = { docx: 'DOCX', tsv: 'TSV', xlsx: 'workbook' };

const $ = (id) => document.getElementById(id);

const state = {
    sets: [], // the server's list sets, from /api/sets
    files: [], // the texts chosen or dropped, as File objects
    body: null, // the request of the profile shown, sent again by the downloads
    profile: null, // the profile shown
    levels: new Map(), // level number -> { level, label, color }
    words: new Map(), // word -> its entry in the shown text's words
    spans: [], // the word elements of the shown text, in reading order
    spanIndex: new WeakMap(), // word element -> its index in spans
    current: null, // the word element that is the text's tab stop
    known: kDefaultKnown, // the known levels the user chose
    busy: false,
    afterLogin: null, // the request to send again once the password is taken
};

// --- Small DOM helpers -------------------------------------------------------

// An element with a class, a text and attributes; children may be nodes or
// strings (strings become text nodes).
function el(tag, { className, text, attrs } = {}, ...children) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined && text !== null) node.textContent = String(text);
    for (const [name, value] of Object.entries(attrs || {})) node.setAttribute(name, String(value));
    node.append(...children);
    return node;
}

// A table cell; numbers are set right, to line up.
function cellOf(value) {
    const text = value === null || value === undefined ? '' : String(value);
    return el('td', { text, className: /^-?\d+(\.\d+)?$/.test(text) ? 'num' : '' });
}

function columnHeader(text) {
    return el('th', { text, attrs: { scope: 'col' } });
}

function swatch(level) {
    const box = el('span', { className: 'swatch', attrs: { 'aria-hidden': 'true' } });
    box.style.backgroundColor = colourOf(level);
    return box;
}

function colourOf(level) {
    return state.levels.get(level)?.color || '';
}

function labelOf(level) {
    return state.levels.get(level)?.label ?? String(level);
}

function status(text) {
    $('status').textContent = text;
}

function showError(text) {
    const box = $('error');
    box.textContent = text;
    box.hidden = !text;
}

// --- The API -----------------------------------------------------------------

class ApiError extends Error {
    constructor(status, code, message) {
        super(message);
        this.status = status;
        this.code = code;
    }
}

// Sends a request and answers the response; a failure becomes an ApiError
// carrying the server's own message.
async function api(path, body) {
    // X-Requested-With tells the server that the page asks: a missing password
    // is then answered without a Basic challenge, which would make the
    // browser open a password dialog of its own instead of the page's form.
    const init = {
        method: body === undefined ? 'GET' : 'POST',
        credentials: 'same-origin',
        headers: { 'X-Requested-With': 'fetch' },
    };
    if (body instanceof FormData) {
        init.body = body;
    } else if (body !== undefined) {
        init.body = JSON.stringify(body);
        init.headers['Content-Type'] = 'application/json';
    }
    let response;
    try {
        response = await fetch(path, init);
    } catch {
        throw new ApiError(0, 'network', 'The server cannot be reached. Check that it is still running.');
    }
    if (response.ok) return response;
    let code = 'http';
    let message = `The server answered ${response.status} ${response.statusText}.`.replace(' .', '.');
    try {
        const answer = await response.json();
        if (answer?.error) {
            code = answer.error.code || code;
            message = answer.error.message || message;
        }
    } catch {
        // Not JSON: the status line says enough.
    }
    throw new ApiError(response.status, code, message);
}

// The JSON of an answer; one cut short or garbled is an ApiError too.
async function readJson(response) {
    try {
        return await response.json();
    } catch {
        throw new ApiError(0, 'bad_answer', 'The server\'s answer could not be read; try again.');
    }
}

// Shows a failed request; a missing password opens the login form and the
// request is sent again once it is accepted.
function handleError(error, retry) {
    status('');
    showError(error instanceof ApiError ? error.message : `The request failed: ${error.message}`);
    if (error.status === 401) {
        state.afterLogin = retry;
        $('login').hidden = false;
        $('password').focus();
    }
}

async function login(event) {
    event.preventDefault();
    const password = $('password');
    showError('');
    status('Checking the password…');
    try {
        await api('/api/login', { password: password.value });
    } catch (error) {
        status('');
        showError(error.message);
        password.select();
        return;
    }
    status('');
    password.value = '';
    $('login').hidden = true;
    showError('');
    const retry = state.afterLogin;
    state.afterLogin = null;
    if (retry) retry();
}

// --- List sets and known levels ------------------------------------------------

async function loadSets() {
    try {
        const answer = await readJson(await api('/api/sets'));
        state.sets = Array.isArray(answer.sets) ? answer.sets : [];
        fillSets(answer.default);
        status('');
    } catch (error) {
        handleError(error, loadSets);
    }
}

function fillSets(defaultName) {
    const select = $('set');
    select.replaceChildren();
    for (const set of state.sets) select.append(new Option(set.label || set.name, set.name));
    select.append(new Option('Your own lists…', kOwnLists));
    const known = state.sets.some((set) => set.name === defaultName);
    select.value = known ? defaultName : state.sets[0]?.name ?? kOwnLists;
    setChanged();
}

// The labels of the levels a reader can know: the lists of the chosen set.
function listLabels() {
    // The server names an uploaded list by its file name without ".txt".
    if ($('set').value === kOwnLists) return ownLists().map((file) => file.name.replace(/\.txt$/i, ''));
    // A set of n lists has the levels 1 to n, then the words in no list (n + 1)
    // and the ignored words (n + 2).
    const set = state.sets.find((item) => item.name === $('set').value);
    const levels = set?.levels || [];
    return levels.filter((level) => level.level <= levels.length - 2).map((level) => level.label);
}

// The user's own lists in the order of their file names, digits read as
// numbers ("2_b.txt" before "10_a.txt"): their order gives their levels.
function ownLists() {
    const order = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });
    return [...$('lists').files].sort((a, b) => order.compare(a.name, b.name));
}

// A share of the tokens as the desktop writes it: two decimals.
function percent(value) {
    return Number(value).toFixed(2);
}

function fillKnown() {
    const select = $('known');
    const labels = listLabels();
    select.replaceChildren(new Option('None', '0'));
    labels.forEach((label, i) => {
        const range = i === 0 ? label : `${labels[0]} to ${label}`;
        select.append(new Option(`${i + 1} (${range})`, String(i + 1)));
    });
    // The user's choice is kept while a set with fewer lists is shown.
    select.value = String(Math.min(state.known, labels.length));
}

function setChanged() {
    $('own-lists').hidden = $('set').value !== kOwnLists;
    fillKnown();
}

// --- Texts chosen or dropped -----------------------------------------------------

function suffixOf(name) {
    const dot = name.lastIndexOf('.');
    return dot < 0 ? '' : name.slice(dot).toLowerCase();
}

function addFiles(fileList) {
    const refused = [];
    for (const file of fileList) {
        if (!kTextSuffixes.includes(suffixOf(file.name))) {
            refused.push(file.name);
            continue;
        }
        const same = (other) =>
            other.name === file.name && other.size === file.size && other.lastModified === file.lastModified;
        if (!state.files.some(same)) state.files.push(file);
    }
    showFiles();
    showError(refused.length ? `Only .txt, .docx and .pdf texts are read: ${refused.join(', ')}` : '');
}

function showFiles() {
    const list = $('file-list');
    list.replaceChildren(
        ...state.files.map((file, i) => {
            const remove = el('button', {
                text: 'Remove',
                className: 'link',
                attrs: { type: 'button', 'aria-label': `Remove ${file.name}` },
            });
            remove.addEventListener('click', () => {
                state.files.splice(i, 1);
                showFiles();
                $('files').focus();
            });
            const name = el('span', { className: 'file-name', text: file.name });
            return el('li', {}, name, ' ', sizeText(file.size), ' ', remove);
        }),
    );
}

function sizeText(bytes) {
    if (bytes < 1024) return `(${bytes} B)`;
    if (bytes < 1024 * 1024) return `(${(bytes / 1024).toFixed(1)} kB)`;
    return `(${(bytes / 1024 / 1024).toFixed(1)} MB)`;
}

// Files dropped anywhere on the page are taken as texts; a drop of plain text
// into the text box stays the browser's own.
function watchDrops() {
    const zone = $('drop-zone');
    const carriesFiles = (event) => event.dataTransfer?.types.includes('Files');
    document.addEventListener('dragover', (event) => {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = 'copy';
        zone.classList.add('dragging');
    });
    document.addEventListener('dragleave', (event) => {
        if (event.relatedTarget === null) zone.classList.remove('dragging');
    });
    document.addEventListener('drop', (event) => {
        zone.classList.remove('dragging');
        if (!carriesFiles(event)) return;
        event.preventDefault();
        addFiles(event.dataTransfer.files);
    });
}

// --- Profiling -------------------------------------------------------------------

// The request for the current form: JSON for a pasted text alone, a form with
// files otherwise. Answers { body } or { error }.
function buildRequest() {
    const text = $('text').value;
    const set = $('set').value;
    const known = Number($('known').value || 0);
    const lists = set === kOwnLists ? ownLists() : [];
    const hasText = text.trim() !== '';
    if (!hasText && state.files.length === 0) return { error: 'Paste a text or choose a file first.' };
    if (set === kOwnLists && lists.length === 0) return { error: 'Choose your level lists, or one of the sets.' };
    if (state.files.length === 0 && lists.length === 0)
        return { body: { texts: [{ name: kPastedName, text }], set, known } };
    const form = new FormData();
    if (set !== kOwnLists) form.append('set', set);
    form.append('known', String(known));
    if (hasText) form.append('text', new Blob([text], { type: 'text/plain' }), kPastedName);
    for (const file of state.files) form.append('text', file, file.name);
    for (const file of lists) form.append('list', file, file.name);
    return { body: form };
}

function setBusy(busy) {
    state.busy = busy;
    $('profile').setAttribute('aria-disabled', String(busy));
    $('results').setAttribute('aria-busy', String(busy));
    document.body.classList.toggle('busy', busy);
}

async function profile() {
    if (state.busy) return;
    const request = buildRequest();
    if (request.error) {
        showError(request.error);
        return;
    }
    showError('');
    setBusy(true);
    status('Profiling…');
    try {
        const answer = await readJson(await api('/api/profile', request.body));
        state.body = request.body;
        showProfile(answer);
        const count = answer.texts.length;
        status(count === 1 ? 'Profiled 1 text.' : `Profiled ${count} texts.`);
    } catch (error) {
        handleError(error, profile);
    } finally {
        setBusy(false);
    }
}

function showProfile(answer) {
    state.profile = answer;
    state.levels = new Map((answer.levels || []).map((level) => [level.level, level]));
    const texts = answer.texts || [];
    const tabs = $('text-tabs');
    tabs.hidden = texts.length < 2;
    if (texts.length < 2) {
        tabs.replaceChildren();
        $('text-panel').setAttribute('aria-labelledby', 'results-title');
        showText(0);
    } else {
        makeTabs(tabs, texts.map((text) => text.name), $('text-panel'), showText);
    }
    showStats(answer.stats?.tables || []);
    $('results').hidden = false;
    $('skip-link').hidden = false;
}

// A tab list over one panel: arrow keys, Home and End move between the tabs
// (one tab stop for the list) and choosing a tab calls choose(index).
function makeTabs(list, labels, panel, choose) {
    const tabs = labels.map((label, i) => {
        const tab = el('button', {
            text: label,
            attrs: { type: 'button', role: 'tab', id: `${list.id}-${i}`, 'aria-controls': panel.id },
        });
        tab.addEventListener('click', () => select(i, false));
        return tab;
    });
    function select(i, focus) {
        tabs.forEach((tab, k) => {
            tab.setAttribute('aria-selected', String(k === i));
            tab.tabIndex = k === i ? 0 : -1;
        });
        panel.setAttribute('aria-labelledby', tabs[i].id);
        if (focus) tabs[i].focus();
        choose(i);
    }
    list.onkeydown = (event) => {
        const i = tabs.indexOf(document.activeElement);
        const next = { ArrowRight: i + 1, ArrowLeft: i - 1, Home: 0, End: tabs.length - 1 }[event.key];
        if (i < 0 || next === undefined) return;
        event.preventDefault();
        select((next + tabs.length) % tabs.length, true);
    };
    list.replaceChildren(...tabs);
    if (tabs.length) select(0, false);
}

function showText(index) {
    const text = state.profile.texts[index];
    if (!text) return;
    state.words = new Map((text.words || []).map((entry) => [entry.word, entry]));
    state.simpler = text.simpler || {};
    fillLegend();
    fillTagged(text.segments || []);
    fillCoverage(text.coverage || []);
    fillLevelWords(text.words || []);
    clearWord();
}

function fillLegend() {
    $('legend').replaceChildren(
        ...[...state.levels.values()].map((level) =>
            el('li', {}, swatch(level.level), el('span', { text: level.label })),
        ),
    );
}

// --- The coloured text and its words ------------------------------------------------

// The text as one text node per stretch between words and one span per word,
// coloured by its level. Only one word is a tab stop at a time (a roving
// tab index): the arrow keys move it, so a long text is one press of Tab.
function fillTagged(segments) {
    const fragment = document.createDocumentFragment();
    state.spans = [];
    state.spanIndex = new WeakMap();
    for (const [piece, level] of segments) {
        if (!(level > 0)) {
            fragment.append(String(piece));
            continue;
        }
        const span = el('span', { className: `word level-${level}`, text: piece });
        span.dataset.level = level;
        span.style.setProperty('--level-color', colourOf(level));
        state.spanIndex.set(span, state.spans.length);
        state.spans.push(span);
        fragment.append(span);
    }
    $('tagged').replaceChildren(fragment);
    state.current = state.spans[0] || null;
    if (state.current) state.current.tabIndex = 0;
}

function moveTo(index) {
    const spans = state.spans;
    const next = spans[Math.max(0, Math.min(index, spans.length - 1))];
    if (!next) return;
    state.current?.removeAttribute('tabindex');
    state.current = next;
    next.tabIndex = 0;
    next.focus();
}

const sameLine = (a, b) => Math.abs(a.top - b.top) < Math.min(a.height, b.height) / 2;
const middle = (rect) => rect.left + rect.width / 2;

// The word on the next line up or down nearest to the word at index, or
// index itself at the first or last line.
function lineNeighbour(index, step) {
    const spans = state.spans;
    const from = spans[index].getBoundingClientRect();
    let k = index + step;
    while (k >= 0 && k < spans.length && sameLine(spans[k].getBoundingClientRect(), from)) k += step;
    if (k < 0 || k >= spans.length) return index;
    const line = spans[k].getBoundingClientRect();
    let best = k;
    let bestDistance = Math.abs(middle(line) - middle(from));
    for (let m = k + step; m >= 0 && m < spans.length; m += step) {
        const rect = spans[m].getBoundingClientRect();
        if (!sameLine(rect, line)) break;
        const distance = Math.abs(middle(rect) - middle(from));
        if (distance < bestDistance) {
            best = m;
            bestDistance = distance;
        }
    }
    return best;
}

function watchTagged() {
    const box = $('tagged');
    box.addEventListener('click', (event) => {
        const index = state.spanIndex.get(event.target);
        if (index === undefined) return;
        moveTo(index);
        showWord(index);
    });
    box.addEventListener('keydown', (event) => {
        const index = state.spanIndex.get(event.target);
        if (index === undefined || event.altKey || event.ctrlKey || event.metaKey) return;
        const moves = {
            ArrowRight: () => index + 1,
            ArrowLeft: () => index - 1,
            ArrowDown: () => lineNeighbour(index, 1),
            ArrowUp: () => lineNeighbour(index, -1),
            Home: () => 0,
            End: () => state.spans.length - 1,
        };
        if (event.key === 'Enter' || event.key === ' ') {
            event.preventDefault();
            showWord(index);
        } else if (moves[event.key]) {
            event.preventDefault();
            moveTo(moves[event.key]());
        }
    });
}

// The entry of a word form: as written, else lower-cased (the lists are
// matched without case unless the server says otherwise).
function entryOf(form) {
    return state.words.get(form) || state.words.get(form.toLowerCase());
}

function simplerOf(form, entry) {
    for (const key of [entry?.word, form, form.toLowerCase()]) {
        const found = key !== undefined && Object.hasOwn(state.simpler, key) ? state.simpler[key] : null;
        if (Array.isArray(found)) return found;
    }
    return [];
}

function clearWord() {
    $('word-title').textContent = 'Word';
    $('word-details').replaceChildren();
    $('tagged-hint').hidden = false;
}

function showWord(index) {
    const span = state.spans[index];
    const form = span.textContent;
    const level = Number(span.dataset.level);
    const entry = entryOf(form);
    $('word-title').textContent = form;
    $('tagged-hint').hidden = true;

    const details = el('dl');
    const add = (term, ...value) => {
        const dd = el('dd', {}, ...value);
        details.append(el('dt', { text: term }), dd);
        return dd;
    };
    add('Level', swatch(level), labelOf(level));
    add('Count', String(entry?.count ?? '—'));
    add('Headword', entry?.headword || '—');

    // A simpler word comes as a text, or with its level as [text, level] or
    // { word, level }.
    const simpler = simplerOf(form, entry).map((item) => {
        let [word, wordLevel] = [item, undefined];
        if (Array.isArray(item)) [word, wordLevel] = item;
        else if (item && typeof item === 'object') [word, wordLevel] = [item.word, item.level];
        const li = el('li', { text: word });
        if (wordLevel !== undefined) {
            li.style.color = colourOf(wordLevel);
            li.append(el('span', { className: 'hint', text: ` (${labelOf(wordLevel)})` }));
        }
        return li;
    });
    // The simpler words read better under their term than beside it.
    const list = add('Simpler words', simpler.length ? el('ul', { className: 'simpler' }, ...simpler) : 'None');
    list.previousSibling.className = 'wide';
    list.className = 'wide';
    $('word-details').replaceChildren(details);
}

// --- Coverage ------------------------------------------------------------------------

function fillCoverage(rows) {
    const body = $('coverage').tBodies[0];
    body.replaceChildren(
        ...rows.map((row) =>
            el(
                'tr',
                { attrs: { 'data-level': row.level } },
                el('th', { attrs: { scope: 'row' } }, swatch(row.level), row.label ?? labelOf(row.level)),
                cellOf(row.tokens),
                cellOf(percent(row.tokens_pct)),
                cellOf(row.types),
                cellOf(row.families),
            ),
        ),
    );

    // One stacked bar, a part per level in its colour; the table above is its
    // long description and the label its short one.
    const bar = $('bar');
    const parts = rows.filter((row) => Number(row.tokens_pct) > 0);
    bar.replaceChildren(
        ...parts.map((row) => {
            const title = `${row.label ?? labelOf(row.level)}: ${percent(row.tokens_pct)} %`;
            const part = el('span', { className: 'bar-part', attrs: { title } });
            part.style.width = `${Number(row.tokens_pct)}%`;
            part.style.backgroundColor = colourOf(row.level);
            return part;
        }),
    );
    const spoken = parts.map((row) => `${row.label ?? labelOf(row.level)} ${percent(row.tokens_pct)} %`).join(', ');
    bar.setAttribute('aria-label', `Share of the tokens by level: ${spoken || 'no tokens'}`);
}

// The words of each level with their counts, one folding section per level.
function fillLevelWords(words) {
    const byLevel = new Map();
    for (const entry of words) {
        if (!byLevel.has(entry.level)) byLevel.set(entry.level, []);
        byLevel.get(entry.level).push(entry);
    }
    const levels = [...byLevel.keys()].sort((a, b) => a - b);
    $('level-words').replaceChildren(
        ...levels.map((level) => {
            const entries = byLevel.get(level);
            const rows = entries.map((entry) =>
                el('tr', {}, el('td', { text: entry.word }), cellOf(entry.count)),
            );
            const count = entries.length === 1 ? '1 word' : `${entries.length} words`;
            return el(
                'details',
                { attrs: { 'data-level': level } },
                el('summary', {}, swatch(level), `${labelOf(level)}: ${count}`),
                el(
                    'table',
                    { className: 'compact' },
                    el('thead', {}, el('tr', {}, columnHeader('Item'), columnHeader('Frequency'))),
                    el('tbody', {}, ...rows),
                ),
            );
        }),
    );
}

// --- Statistics over several texts -----------------------------------------------------

function showStats(tables) {
    const section = $('stats');
    section.hidden = tables.length === 0;
    if (!tables.length) return;
    makeTabs($('stats-tabs'), tables.map((table) => table.label || table.name), $('stats-panel'), (i) =>
        fillStatsTable(tables[i]),
    );
}

function fillStatsTable(table) {
    const columns = table.columns || [];
    const rows = table.rows || [];
    const shown = rows.slice(0, kStatsRowLimit);
    const head = el('tr', {}, ...columns.map(columnHeader));
    const body = shown.map((row) => el('tr', {}, ...row.map(cellOf)));
    const scroll = el(
        'div',
        {
            className: 'table-scroll',
            attrs: { role: 'region', tabindex: '0', 'aria-label': table.label || table.name },
        },
        el('table', {}, el('thead', {}, head), el('tbody', {}, ...body)),
    );
    const parts = [scroll];
    if (rows.length > shown.length)
        parts.unshift(
            el('p', {
                className: 'hint',
                text: `The first ${shown.length} of ${rows.length} rows are shown; the downloads hold them all.`,
            }),
        );
    $('stats-panel').replaceChildren(...parts);
}

// --- Downloads -----------------------------------------------------------------------------

// The file name of an attachment: filename* (UTF-8) first, then filename.
function attachmentName(response) {
    const header = response.headers.get('Content-Disposition') || '';
    const encoded = /filename\*\s*=\s*UTF-8''([^;]+)/i.exec(header);
    if (encoded) {
        try {
            return decodeURIComponent(encoded[1].trim());
        } catch {
            // Badly encoded: try the plain name.
        }
    }
    const plain = /filename\s*=\s*"?([^";]+)"?/i.exec(header);
    return plain ? plain[1].trim() : '';
}

async function download(format, button) {
    if (!state.body || button.getAttribute('aria-disabled') === 'true') return;
    button.setAttribute('aria-disabled', 'true');
    status(`Making the ${kFormatNames[format]}…`);
    try {
        const response = await api(`/api/download/${format}`, state.body);
        const blob = await response.blob();
        const name = attachmentName(response) || `tallymere.${format}`;
        const url = URL.createObjectURL(blob);
        const link = el('a', { attrs: { href: url, download: name } });
        document.body.append(link);
        link.click();
        link.remove();
        // The browser reads the blob after the click returns.
        setTimeout(() => URL.revokeObjectURL(url), 60000);
        status(`Downloaded ${name}.`);
    } catch (error) {
        handleError(error, () => download(format, button));
    } finally {
        button.removeAttribute('aria-disabled');
    }
}

// --- Start -------------------------------------------------------------------------------------

function start() {
    $('profile-form').addEventListener('submit', (event) => {
        event.preventDefault();
        profile();
    });
    $('login-form').addEventListener('submit', login);
    $('set').addEventListener('change', setChanged);
    $('lists').addEventListener('change', fillKnown);
    $('known').addEventListener('change', () => {
        state.known = Number($('known').value);
    });
    $('files').addEventListener('change', (event) => {
        addFiles(event.target.files);
        event.target.value = '';
    });
    for (const button of document.querySelectorAll('.downloads button'))
        button.addEventListener('click', () => download(button.dataset.format, button));
    document.addEventListener('keydown', (event) => {
        if (event.key === 'Enter' && (event.ctrlKey || event.metaKey) && !$('login').contains(event.target)) {
            event.preventDefault();
            profile();
        }
    });
    watchDrops();
    watchTagged();
    status('Loading the list sets…');
    loadSets();
}

start();
