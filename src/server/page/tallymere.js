'use strict';
// A placeholder: the page proper replaces this file.
document.addEventListener('DOMContentLoaded', () => {
  document.getElementById('profile').addEventListener('click', async () => {
    const text = document.getElementById('text').value;
    const answer = await fetch('/api/profile', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ texts: [{ name: 'text.txt', text }] }),
    });
    const result = document.getElementById('result');
    result.textContent = '';
    const json = await answer.json();
    if (!answer.ok) {
      result.textContent = json.error.message;
      return;
    }
    for (const [piece, level] of json.texts[0].segments) {
      const span = document.createElement('span');
      span.textContent = piece;
      span.dataset.level = level;
      result.appendChild(span);
    }
  });
});
