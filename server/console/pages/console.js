// The console's pages: each fetches its JSON from /console/api/ and draws it.
'use strict';

let csrfToken = '';
const charts = [];

async function api(path) {
  const res = await fetch('/console/api/' + path, { credentials: 'same-origin' });
  if (res.status === 401) { showLogin(); throw new Error('signed out'); }
  if (!res.ok) throw new Error((await res.json()).error || res.statusText);
  return res.json();
}

async function change(path, body) {
  const res = await fetch('/console/api/' + path, {
    method: 'POST', credentials: 'same-origin',
    headers: { 'Content-Type': 'application/json', 'X-CSRF-Token': csrfToken },
    body: JSON.stringify(body || {}),
  });
  const reply = await res.json();
  if (!res.ok) throw new Error(reply.error || res.statusText);
  return reply;
}

function el(tag, attrs, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs || {})) e.setAttribute(k, v);
  for (const c of children) e.append(c);
  return e;
}

function filterQuery() {
  const q = new URLSearchParams();
  for (const [key, id] of [['app', 'f-app'], ['version', 'f-version'], ['from', 'f-from'], ['to', 'f-to']]) {
    const v = document.getElementById(id).value;
    if (v) q.set(key, v);
  }
  return q.toString();
}

function lineChart(parent, labels, datasets, type) {
  const box = el('div', { class: 'chart' });
  const canvas = el('canvas');
  box.append(canvas);
  parent.append(box);
  charts.push(new Chart(canvas, {
    type: type || 'line',
    data: { labels, datasets },
    options: { animation: false, responsive: true, maintainAspectRatio: false },
  }));
}

// A table whose headers sort it; `mark(row)` may give a row a class.
function sortableTable(parent, columns, rows, mark) {
  const table = el('table');
  const head = el('tr');
  const body = el('tbody');
  let sortKey = null, ascending = true;
  const fill = () => {
    body.replaceChildren();
    for (const r of rows) {
      const tr = el('tr', mark && mark(r) ? { class: mark(r) } : {});
      for (const c of columns) tr.append(el('td', {}, String(c.format ? c.format(r[c.key]) : r[c.key])));
      body.append(tr);
    }
  };
  for (const c of columns) {
    const th = el('th', { 'data-key': c.key }, c.title);
    th.addEventListener('click', () => {
      ascending = sortKey === c.key ? !ascending : true;
      sortKey = c.key;
      rows.sort((a, b) => (a[c.key] < b[c.key] ? -1 : a[c.key] > b[c.key] ? 1 : 0) * (ascending ? 1 : -1));
      fill();
    });
    head.append(th);
  }
  table.append(el('thead', {}, head), body);
  fill();
  parent.append(table);
  return table;
}

const pages = {
  async audit(main) {
    const rows = await api('audit');
    main.append(el('h2', {}, 'Audit'));
    sortableTable(main, [
      { key: 'id', title: '#' }, { key: 'atTicks', title: 'When', format: ticksToText },
      { key: 'operator', title: 'Who' }, { key: 'address', title: 'From' },
      { key: 'action', title: 'What' }, { key: 'detail', title: 'Detail' },
    ], rows);
  },
};

function ticksToText(ticks) {
  return new Date((ticks - 621355968000000000) / 10000).toISOString().replace('T', ' ').slice(0, 19);
}

// Page modules add themselves here.
function addPage(name, draw) { pages[name] = draw; }

// One page drawn at a time: a request while drawing draws again once it is done.
let drawing = null;
let drawAgain = false;
async function showPage() {
  if (drawing) {
    drawAgain = true;
    return drawing;
  }
  drawing = (async () => {
    do {
      drawAgain = false;
      await drawPage();
    } while (drawAgain);
  })();
  try {
    await drawing;
  } finally {
    drawing = null;
  }
}

async function drawPage() {
  const name = (location.hash || '#overview').slice(1);
  const main = document.getElementById('page');
  while (charts.length) charts.pop().destroy();
  main.replaceChildren();
  const draw = pages[name] || pages.audit;
  try {
    await draw(main);
    main.setAttribute('data-ready', name);
  } catch (e) {
    main.append(el('p', { class: 'error' }, e.message));
  }
}

function showLogin() {
  document.getElementById('app').hidden = true;
  document.getElementById('login').hidden = false;
}

function showApp(session) {
  csrfToken = session.csrfToken;
  document.getElementById('who').textContent = session.operator;
  document.getElementById('login').hidden = true;
  document.getElementById('app').hidden = false;
  showPage();
}

document.getElementById('login-form').addEventListener('submit', async (ev) => {
  ev.preventDefault();
  const error = document.getElementById('login-error');
  error.textContent = '';
  const res = await fetch('/console/api/login', {
    method: 'POST', credentials: 'same-origin', headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({
      name: document.getElementById('login-name').value,
      password: document.getElementById('login-password').value,
    }),
  });
  const reply = await res.json();
  document.getElementById('login-password').value = '';
  if (!res.ok) { error.textContent = reply.error; return; }
  showApp(reply);
});

document.getElementById('logout').addEventListener('click', async () => {
  try { await change('logout'); } finally { showLogin(); }
});
document.getElementById('filters').addEventListener('submit', (ev) => { ev.preventDefault(); showPage(); });
window.addEventListener('hashchange', showPage);

// After every page module has added itself.
document.addEventListener('DOMContentLoaded', () => {
  fetch('/console/api/session', { credentials: 'same-origin' })
    .then((res) => (res.ok ? res.json().then(showApp) : showLogin()))
    .catch(showLogin);
});
