// Players page: look up a device or user id.
'use strict';

addPage('players', async (main) => {
  main.append(el('h2', {}, 'Players'));
  const form = el('form', { id: 'player-form' });
  const input = el('input', { id: 'player-q', placeholder: 'device id or user id', size: 40 });
  form.append(input, el('button', { type: 'submit' }, 'Look up'));
  const out = el('div', { id: 'player-result' });
  main.append(form, out);
  const keep = sessionStorage.getItem('player-q');
  if (keep) input.value = keep;
  const look = async () => {
    out.replaceChildren();
    if (!input.value) return;
    sessionStorage.setItem('player-q', input.value);
    const players = await api('player?q=' + encodeURIComponent(input.value));
    if (!players.length) out.append(el('p', {}, 'No such device or user.'));
    for (const p of players) {
      const card = el('section', { class: 'player' });
      card.append(el('h3', {}, `${p.deviceId} — ${p.appId}`));
      const facts = [['User id', p.userId], ['App version', p.version], ['SDK', p.sdkVersion], ['OS', p.os],
        ['Invite code', p.inviteCode || '—'], ['First login', ticksToText(p.createdTicks)],
        ['Last login', ticksToText(p.lastLoginTicks)],
        ['Last event', p.lastSeenTicks ? ticksToText(p.lastSeenTicks) : '—']];
      const dl = el('table', { class: 'facts' });
      for (const [k, v] of facts) dl.append(el('tr', {}, el('td', {}, k), el('td', {}, String(v))));
      card.append(dl);
      card.append(el('h4', {}, 'Properties'));
      card.append(el('pre', {}, JSON.stringify(p.properties, null, 2)));
      card.append(el('h4', {}, 'Scores'));
      sortableTable(card, [{ key: 'kind', title: 'Kind' }, { key: 'competitionId', title: 'Competition' },
        { key: 'score', title: 'Score' }, { key: 'ticks', title: 'When', format: ticksToText }], p.scores);
      card.append(el('h4', {}, 'Mails'));
      sortableTable(card, [{ key: 'templateId', title: 'Mail' }, { key: 'type', title: 'Type' },
        { key: 'reward', title: 'Reward' }, { key: 'read', title: 'Read' }, { key: 'used', title: 'Claimed' },
        { key: 'input', title: 'Answer' }, { key: 'deleted', title: 'Deleted' }], p.mails);
      card.append(el('h4', {}, 'Requests (newest first)'));
      sortableTable(card, [{ key: 'method', title: 'Method' }, { key: 'path', title: 'Path' },
        { key: 'status', title: 'Status' }, { key: 'body', title: 'Body', format: (b) => (b || '').slice(0, 120) }],
      p.requests);
      out.append(card);
    }
  };
  form.addEventListener('submit', (ev) => { ev.preventDefault(); look(); });
  await look();
});
