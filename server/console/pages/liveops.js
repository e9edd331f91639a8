// Live operations page: mail, seasons and events, campaigns, media, faults.
'use strict';

function field(label, input) { return el('label', { class: 'field' }, label + ' ', input); }

// Pick an authored item to edit (fills the editor) or, where it can, end now.
function itemPicker(main, section, items, edit, canEnd) {
  if (!items.length) return;
  const pick = el('select', { id: `pick-${section}` });
  for (const i of items) pick.append(el('option', { value: i.id }, i.id));
  const editButton = el('button', { id: `edit-${section}` }, 'Edit');
  editButton.addEventListener('click', () => edit(items.find((i) => i.id === pick.value)));
  main.append(field('Item', pick), editButton);
  if (canEnd) {
    const end = el('button', { id: `end-${section}` }, 'End now');
    end.addEventListener('click', async () => {
      await change('liveops/end', { section, id: pick.value });
      showPage();
    });
    main.append(end);
  }
}

function jsonEditor(main, title, section, example, items, columns, canEnd) {
  main.append(el('h3', {}, title));
  sortableTable(main, columns, items);
  const text = el('textarea', { rows: 6, cols: 80, id: `json-${section}` });
  text.value = JSON.stringify(example, null, 1);
  itemPicker(main, section, items, (item) => {
    // Counts are the server's, not part of the item.
    const { players, ...editable } = item;
    text.value = JSON.stringify(editable, null, 1);
  }, canEnd);
  const save = el('button', {}, 'Save ' + title.toLowerCase());
  const note = el('span', { class: 'error' });
  save.addEventListener('click', async () => {
    note.textContent = '';
    try {
      await change('liveops/save', { section, item: JSON.parse(text.value) });
      showPage();
    } catch (e) { note.textContent = e.message; }
  });
  main.append(el('div', {}, text), save, note);
}

addPage('liveops', async (main) => {
  const data = await api('liveops');
  main.append(el('h2', {}, 'Live operations'));

  // Mail first: the form the team uses most.
  main.append(el('h3', {}, 'Mail'));
  const f = {
    id: el('input', { id: 'mail-id', placeholder: 'empty: a new mail' }),
    title: el('input', { id: 'mail-title', size: 40 }), body: el('textarea', { id: 'mail-body', rows: 3, cols: 60 }),
    type: el('select', { id: 'mail-type' }), reward: el('input', { id: 'mail-reward', placeholder: 'e.g. coin:100' }),
    rewardType: el('input', { id: 'mail-reward-type' }),
    triggerPoint: el('input', { id: 'mail-trigger', placeholder: 'empty: everyone; or e.g. level_10' }),
    appId: el('input', { id: 'mail-app', placeholder: 'empty: every app' }),
    lifetimeSeconds: el('input', { id: 'mail-lifetime', type: 'number', value: '0' }),
    link: el('input', { id: 'mail-link' }),
  };
  for (const [v, t] of [[1, 'normal'], [2, 'reward'], [3, 'open link'], [4, 'answer field']]) {
    f.type.append(el('option', { value: v }, t));
  }
  f.type.value = '2';
  const form = el('form', { id: 'mail-form' });
  form.append(field('Id', f.id), field('Title', f.title), field('Body', f.body), field('Type', f.type), field('Reward', f.reward),
    field('Reward type', f.rewardType), field('Trigger point', f.triggerPoint), field('App', f.appId),
    field('Lifetime (s, 0 never ends)', f.lifetimeSeconds), field('Link', f.link),
    el('button', { type: 'submit', id: 'mail-send' }, 'Send mail'));
  const note = el('p', { id: 'mail-note' });
  form.addEventListener('submit', async (ev) => {
    ev.preventDefault();
    try {
      const item = {};
      for (const [k, input] of Object.entries(f)) item[k] = input.value;
      item.type = Number(item.type);
      // Texts per language come back as the object they were saved as.
      for (const k of ['title', 'body']) {
        if (item[k].startsWith('{')) { try { item[k] = JSON.parse(item[k]); } catch (e) { /* plain text */ } }
      }
      item.lifetimeSeconds = Number(item.lifetimeSeconds);
      const { id } = await change('liveops/save', { section: 'mails', item });
      note.textContent = 'Saved mail ' + id;
      await showPage();
    } catch (e) { note.textContent = e.message; }
  });
  main.append(form, note);
  sortableTable(main, [
    { key: 'id', title: 'Id' }, { key: 'title', title: 'Title', format: (t) => (typeof t === 'string' ? t : JSON.stringify(t)) },
    { key: 'type', title: 'Type' }, { key: 'reward', title: 'Reward' }, { key: 'triggerPoint', title: 'Trigger' },
    { key: 'delivered', title: 'Delivered' }, { key: 'claimed', title: 'Claimed' },
    { key: 'endedTime', title: 'Ended', format: (t) => (t ? ticksToText(t) : '') },
  ], data.mails).id = 'mails-table';
  itemPicker(main, 'mails', data.mails, (mail) => {
    for (const [k, input] of Object.entries(f)) {
      const v = mail[k] ?? '';
      input.value = typeof v === 'object' ? JSON.stringify(v) : String(v);
    }
  }, true);

  const compColumns = [
    { key: 'id', title: 'Id' }, { key: 'appId', title: 'App' }, { key: 'scoreType', title: 'Score' },
    { key: 'triggerPoint', title: 'Trigger' }, { key: 'endTime', title: 'Ends', format: ticksToText },
    { key: 'rewards', title: 'Rewards', format: (r) => JSON.stringify(r) }, { key: 'players', title: 'Players' },
  ];
  const compExample = { id: '', appId: '', scoreType: 'score', endInSeconds: 7 * 86400, endClaimInSeconds: 8 * 86400,
    rewards: [{ topRange: '1|10', reward: 'gem:10' }] };
  jsonEditor(main, 'Seasons', 'seasons', compExample, data.seasons, compColumns, true);
  jsonEditor(main, 'Timeline events', 'timelineEvents', { ...compExample, minRating: 0, maxRating: 5 },
    data.timelineEvents, compColumns, true);
  jsonEditor(main, 'Progress events', 'progressEvents', { ...compExample, triggerPoint: 'level_10', milestones: '10|20|30' },
    data.progressEvents, compColumns, true);
  jsonEditor(main, 'Campaigns', 'campaigns',
    { id: '', pknId: 'com.example.game', priority: 1, active: true, ads: [{ type: 1, url: 'banner.png', name: 'Banner', installLink: '' }] },
    data.campaigns, [{ key: 'id', title: 'Id' }, { key: 'pknId', title: 'Package' }, { key: 'priority', title: 'Priority' },
      { key: 'active', title: 'Active' }, { key: 'ads', title: 'Ads', format: (a) => a.map((x) => x.name).join(', ') }], false);

  main.append(el('h3', {}, 'Media'));
  sortableTable(main, [{ key: 'name', title: 'Name' }, { key: 'contentType', title: 'Type' }, { key: 'bytes', title: 'Bytes' }],
    data.media);
  const file = el('input', { type: 'file', id: 'media-file' });
  const upload = el('button', {}, 'Upload');
  upload.addEventListener('click', async () => {
    const picked = file.files[0];
    if (!picked) return;
    const base64 = await new Promise((resolve) => {
      const reader = new FileReader();
      reader.onload = () => resolve(String(reader.result).split(',')[1] || '');
      reader.readAsDataURL(picked);
    });
    await change('liveops/media', { name: picked.name, contentType: picked.type, base64 });
    showPage();
  });
  main.append(file, upload);

  main.append(el('h3', {}, 'Fault injection (development servers)'));
  try {
    const rules = await api('faults');
    const text = el('textarea', { rows: 6, cols: 80, id: 'faults-json' });
    text.value = JSON.stringify(rules, null, 1);
    const save = el('button', {}, 'Set fault rules');
    const msg = el('span', { class: 'error' });
    save.addEventListener('click', async () => {
      try { await change('faults', JSON.parse(text.value)); msg.textContent = 'set'; } catch (e) { msg.textContent = e.message; }
    });
    main.append(el('div', {}, text), save, msg);
  } catch (e) {
    main.append(el('p', {}, e.message));
  }
});
